#include "roomgrid/RoomGrid.h"

#include <algorithm>
#include <cmath>

using ZIRK::Math::Vector2;

namespace {

constexpr float kCellSize = 40.0f;
constexpr float kGridOriginX = 40.0f;
constexpr float kGridOriginY = 120.0f;
constexpr float kLineStep = 10.0f;
constexpr int kMaxLineHits = 8;
constexpr int kModeSamplePoint = 1;
constexpr int kMinSide = 3;
// A free-tile search starts from a best squared distance no cell of a room can exceed.
constexpr float kFarSquaredDistance = 1000000.0f;

} // namespace

bool RoomGrid::SetSize(int width, int height)
{
    if (width < kMinSide || height < kMinSide || width > kMaxGridSize / height)
        return false;
    m_width = width;
    m_height = height;
    return true;
}

int RoomGrid::GetGridIndex(const Vector2& position) const
{
    // Truncation toward zero: column 0 spans x in (-20, 60). Compared as floats first, so
    // that far-off or NaN positions never reach an integer conversion.
    const float column = std::trunc((position.X - kGridOriginX) / kCellSize + 0.5f);
    const float row = std::trunc((position.Y - kGridOriginY) / kCellSize + 0.5f);
    if (!(column >= 0.0f && column < static_cast<float>(m_width) && row >= 0.0f &&
          row < static_cast<float>(m_height)))
        return -1;
    return static_cast<int>(column) + static_cast<int>(row) * m_width;
}

GridCollisionClass RoomGrid::GetGridCollision(int index) const
{
    if (!IsInside(index))
        return GridCollisionClass::Wall;
    const Cell& cell = m_cells[index];
    if (cell.EntityType != GridEntityType::Null)
        return cell.EntityCollision;
    if (cell.Path == kGridPathPit)
        return GridCollisionClass::Pit;
    if (cell.Path >= kGridPathBlocked)
        return GridCollisionClass::Solid;
    return GridCollisionClass::None;
}

GridCollisionClass RoomGrid::GetGridCollisionAtPos(const Vector2& position) const
{
    return GetGridCollision(GetGridIndex(position));
}

int RoomGrid::GetGridPath(int index) const
{
    return IsInside(index) ? m_cells[index].Path : 0;
}

bool RoomGrid::SetGridPath(int index, int value)
{
    if (!IsInside(index))
        return false;
    m_cells[index].Path = value;
    return true;
}

GridEntityType RoomGrid::GetGridEntityType(int index) const
{
    return IsInside(index) ? m_cells[index].EntityType : GridEntityType::Null;
}

void RoomGrid::SetGridEntity(int index, GridEntityType type, GridCollisionClass collision)
{
    if (!IsInside(index))
        return;
    m_cells[index].EntityType = type;
    m_cells[index].EntityCollision = collision;
}

void RoomGrid::SetGridEntityCollision(int index, GridCollisionClass collision)
{
    if (IsInside(index))
        m_cells[index].EntityCollision = collision;
}

Vector2 RoomGrid::GetGridPosition(int index) const
{
    return Vector2(kGridOriginX + kCellSize * static_cast<float>(index % m_width),
                   kGridOriginY + kCellSize * static_cast<float>(index / m_width));
}

Vector2 RoomGrid::GetTopLeftPos() const
{
    const float half = kCellSize * 0.5f;
    return GetGridPosition(1 + m_width) - Vector2(half, half);
}

Vector2 RoomGrid::GetBottomRightPos() const
{
    const float half = kCellSize * 0.5f;
    return GetGridPosition((m_width - 2) + (m_height - 2) * m_width) + Vector2(half, half);
}

Vector2 RoomGrid::ClampPosition(const Vector2& position, float left, float top, float right, float bottom) const
{
    const Vector2 topLeft = GetTopLeftPos();
    const Vector2 bottomRight = GetBottomRightPos();
    // The minimum is applied last, so it wins when the margins leave no room between them.
    return Vector2(std::max(topLeft.X + left, std::min(position.X, bottomRight.X - right)),
                   std::max(topLeft.Y + top, std::min(position.Y, bottomRight.Y - bottom)));
}

bool RoomGrid::IsFreeCell(int index) const
{
    return IsInside(index) && GetGridCollision(index) == GridCollisionClass::None;
}

Vector2 RoomGrid::FindFreeTilePosition(const Vector2& position, float distance) const
{
    const int start = GetGridIndex(position);
    if (IsFreeCell(start))
        return position;
    Vector2 best = GetGridPosition(start);
    float bestSquared = kFarSquaredDistance;
    const float closeSquared = distance * distance;
    const int cells = std::min(GetSize(), kMaxGridSize);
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

bool RoomGrid::CheckLine(const Vector2& pos1, const Vector2& pos2, int mode, int gridPathThreshold) const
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

bool RoomGrid::CheckLineSample(const Vector2& sample, int mode, int startIndex, int gridPathThreshold,
                               int& hits) const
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
