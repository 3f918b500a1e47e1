#include "room/Room.h"

#include <algorithm>
#include <cmath>

#include "grid/GridEntity.h"

using ZIRK::Math::Vector2;

namespace {

constexpr float kCellSize = 40.0f;
constexpr float kGridOriginX = 40.0f;
constexpr float kGridOriginY = 120.0f;
constexpr float kLineStep = 10.0f;
constexpr int kMaxLineHits = 8;
constexpr int kModeSamplePoint = 1;
// A free-tile search starts from a best squared distance no cell of a room can exceed.
constexpr float kFarSquaredDistance = 1000000.0f;

} // namespace

Room::Room()
    : m_gridPaths{}
    , m_gridEntities{}
{
}

Room::~Room()
{
    for (GridEntity*& entity : m_gridEntities)
    {
        delete entity;
        entity = nullptr;
    }
}

void Room::Update()
{
    m_EntityList.Update();
}

int Room::GetGridIndex(const Vector2& position) const
{
    // Truncation toward zero: column 0 spans x in (-20, 60). Compared as floats first, so
    // that far-off or NaN positions never reach an integer conversion.
    const float column = std::trunc((position.X - kGridOriginX) / kCellSize + 0.5f);
    const float row = std::trunc((position.Y - kGridOriginY) / kCellSize + 0.5f);
    if (!(column >= 0.0f && column < static_cast<float>(GridWidth) && row >= 0.0f &&
          row < static_cast<float>(GridHeight)))
        return -1;
    return static_cast<int>(column) + static_cast<int>(row) * GridWidth;
}

GridCollisionClass Room::GetGridCollision(int index) const
{
    if (index < 0 || index >= kMaxGridSize)
        return GridCollisionClass::Wall;
    if (const GridEntity* entity = m_gridEntities[index])
        return entity->CollisionClass;
    const int32_t path = m_gridPaths[index];
    if (path == kGridPathPit)
        return GridCollisionClass::Pit;
    if (path >= kGridPathBlocked)
        return GridCollisionClass::Solid;
    return GridCollisionClass::None;
}

GridCollisionClass Room::GetGridCollisionAtPos(const Vector2& position) const
{
    return GetGridCollision(GetGridIndex(position));
}

int Room::GetGridPath(int index) const
{
    if (index < 0 || index >= kMaxGridSize)
        return 0;
    return m_gridPaths[index];
}

bool Room::SetGridPath(int index, int value)
{
    if (index < 0 || index >= kMaxGridSize)
        return false;
    m_gridPaths[index] = value;
    return true;
}

bool Room::CheckLine(const Vector2& pos1, const Vector2& pos2, int mode, int gridPathThreshold,
                     [[maybe_unused]] bool ignoreWalls, [[maybe_unused]] bool blockBreakable) const
{
    const Vector2 delta = pos2 - pos1;
    const float length = delta.Length();
    if (length == 0.0f)
        return true;
    const Vector2 step = delta * (kLineStep / length);
    const int startIndex = GetGridIndex(pos1);
    int hits = 0;
    for (int k = 1; kLineStep * static_cast<float>(k - 1) < length; ++k)
    {
        const Vector2 sample = pos1 + step * static_cast<float>(k);
        if (!CheckLineSample(sample, mode, startIndex, gridPathThreshold, hits))
            return false;
    }
    return hits <= kMaxLineHits;
}

bool Room::CheckLineSample(const Vector2& sample, int mode, int startIndex, int gridPathThreshold, int& hits) const
{
    if (mode != kModeSamplePoint)
        return true;
    const int index = GetGridIndex(sample);
    if (GetGridCollision(index) != GridCollisionClass::None)
        return false;
    if (index != startIndex && GetGridPath(index) > gridPathThreshold)
        ++hits;
    return true;
}

GridEntity* Room::GetGridEntity(int index) const
{
    if (index < 0 || index >= kMaxGridSize)
        return nullptr;
    return m_gridEntities[index];
}

GridEntity* Room::GetGridEntityFromPos(const Vector2& position) const
{
    return GetGridEntity(GetGridIndex(position));
}

Vector2 Room::GetGridPosition(int index) const
{
    return Vector2(kGridOriginX + kCellSize * static_cast<float>(index % GridWidth),
                   kGridOriginY + kCellSize * static_cast<float>(index / GridWidth));
}

bool Room::SpawnGridEntity(int index, GridEntityType type, uint32_t variant, uint32_t seed, int32_t varData)
{
    if (index < 0 || index >= kMaxGridSize)
        return false;
    GridEntity* entity = CreateGridEntity(type, index);
    if (entity == nullptr)
        return false;
    delete m_gridEntities[index];
    m_gridEntities[index] = entity;
    entity->SetVariant(variant);
    entity->GetSaveState().VarData = varData;
    entity->Init(seed);
    return true;
}

bool Room::DestroyGrid(int index, bool immediate)
{
    GridEntity* entity = GetGridEntity(index);
    return entity != nullptr && entity->Destroy(immediate);
}

bool Room::TryMakeBridge(GridEntity*)
{
    return false;
}

Vector2 Room::GetTopLeftPos() const
{
    const float half = kCellSize * 0.5f;
    return GetGridPosition(1 + GridWidth) - Vector2(half, half);
}

Vector2 Room::GetBottomRightPos() const
{
    const float half = kCellSize * 0.5f;
    return GetGridPosition((GridWidth - 2) + (GridHeight - 2) * GridWidth) + Vector2(half, half);
}

Vector2 Room::ClampPosition(const Vector2& position, float left, float top, float right, float bottom) const
{
    const Vector2 topLeft = GetTopLeftPos();
    const Vector2 bottomRight = GetBottomRightPos();
    // The minimum is applied last, so it wins when the margins leave no room between them.
    return Vector2(std::max(topLeft.X + left, std::min(position.X, bottomRight.X - right)),
                   std::max(topLeft.Y + top, std::min(position.Y, bottomRight.Y - bottom)));
}

bool Room::IsFreeCell(int index) const
{
    if (index < 0 || index >= kMaxGridSize)
        return false;
    if (const GridEntity* entity = m_gridEntities[index])
        return entity->CollisionClass == GridCollisionClass::None;
    const int32_t path = m_gridPaths[index];
    return path != kGridPathPit && path < kGridPathBlocked;
}

Vector2 Room::FindFreeTilePosition(const Vector2& position, float distance) const
{
    const int start = GetGridIndex(position);
    if (IsFreeCell(start))
        return position;
    Vector2 best = GetGridPosition(start);
    float bestSquared = kFarSquaredDistance;
    const float closeSquared = distance * distance;
    const int cells = std::min(GridWidth * GridHeight, kMaxGridSize);
    for (int index = 0; index < cells; ++index)
    {
        if (index == start || !IsFreeCell(index))
            continue;
        const Vector2 center = GetGridPosition(index);
        const float squared = center.DistanceSquared(position);
        if (squared >= bestSquared)
            continue;
        best = center;
        bestSquared = squared;
        if (squared < closeSquared)
            break;
    }
    return best;
}
