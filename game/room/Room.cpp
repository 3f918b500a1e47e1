#include "room/Room.h"

#include <cmath>

using ZIRK::Math::Vector2;

namespace {

constexpr float kCellSize = 40.0f;
constexpr float kGridOriginX = 40.0f;
constexpr float kGridOriginY = 120.0f;
constexpr float kLineStep = 10.0f;
constexpr int kMaxLineHits = 8;
constexpr int kModeSamplePoint = 1;

} // namespace

Room::Room()
    : m_gridPaths{}
{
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
