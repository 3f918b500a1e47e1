#include "roomgrid/RoomGrid.h"

#include <algorithm>
#include <cmath>

using ZIRK::Math::Vector2;

namespace {

constexpr float kCellSize = 40.0f;
constexpr float kGridOriginX = 40.0f;
constexpr float kGridOriginY = 120.0f;
constexpr int kMinSide = 3;
// A free-tile search starts from a best squared distance no cell of a room can exceed.
constexpr float kFarSquaredDistance = 1000000.0f;
constexpr int kLastShape = 12;
// Path values from which a cell blocks.
constexpr int kBlockingPath = 999;
constexpr uint32_t kHarmfulPoopVariant = 1;
constexpr int kMarkPath = 900;
constexpr int kMarkDecay = 100;

// Column or row of a coordinate: truncation toward zero, kept as a float so that far-off
// or NaN positions never reach an integer conversion.
float CellOf(float coordinate, float origin)
{
    return std::trunc((coordinate - origin) / kCellSize + 0.5f);
}

int ClampCell(float cell, int count)
{
    if (!(cell > 0.0f))
        return 0;
    return cell >= static_cast<float>(count - 1) ? count - 1 : static_cast<int>(cell);
}

} // namespace

bool RoomGrid::SetSize(int width, int height)
{
    if (width < kMinSide || height < kMinSide || width > kMaxGridSize / height)
        return false;
    m_width = width;
    m_height = height;
    return true;
}

void RoomGrid::Clear()
{
    for (Cell& cell : m_cells)
        cell = Cell();
}

bool RoomGrid::SetShape(int shape, int width, int height)
{
    if (shape < 1 || shape > kLastShape)
        return false;
    if (!SetSize(width, height))
        return false;
    m_shape = shape;
    return true;
}

int RoomGrid::GetGridIndex(const Vector2& position) const
{
    // Column 0 spans x in (-20, 60).
    const float column = CellOf(position.X, kGridOriginX);
    const float row = CellOf(position.Y, kGridOriginY);
    if (!(column >= 0.0f && column < static_cast<float>(m_width) && row >= 0.0f &&
          row < static_cast<float>(m_height)))
        return -1;
    return static_cast<int>(column) + static_cast<int>(row) * m_width;
}

int RoomGrid::GetClampedGridIndex(const Vector2& position) const
{
    return ClampCell(CellOf(position.X, kGridOriginX), m_width) +
           ClampCell(CellOf(position.Y, kGridOriginY), m_height) * m_width;
}

int RoomGrid::GetGridIndexAt(int column, int row) const
{
    if (column < 0 || column >= m_width || row < 0 || row >= m_height)
        return -1;
    return column + row * m_width;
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

void RoomGrid::DecayGridPaths()
{
    for (Cell& cell : m_cells)
    {
        if (cell.Path > 0 && cell.Path <= kMarkPath)
            cell.Path = std::max(cell.Path - kMarkDecay, 0);
    }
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
    m_cells[index].EntityVariant = 0;
}

void RoomGrid::SetGridEntityVariant(int index, uint32_t variant)
{
    if (IsInside(index))
        m_cells[index].EntityVariant = variant;
}

bool RoomGrid::IsHazardOrOpen(int index) const
{
    if (!IsInside(index) || m_cells[index].Path <= kBlockingPath)
        return true;
    switch (m_cells[index].EntityType)
    {
    case GridEntityType::RockBomb:
    case GridEntityType::Spikes:
    case GridEntityType::SpikesOnOff:
    case GridEntityType::TNT:
        return true;
    case GridEntityType::Poop:
        return m_cells[index].EntityVariant == kHarmfulPoopVariant;
    default:
        return false;
    }
}

bool RoomGrid::IsBreakableHazardOrOpen(int index) const
{
    if (!IsInside(index) || m_cells[index].Path <= 0)
        return true;
    switch (m_cells[index].EntityType)
    {
    case GridEntityType::Rock:
    case GridEntityType::RockTinted:
    case GridEntityType::RockAlt:
    case GridEntityType::RockSuperSpecial:
        return true;
    case GridEntityType::Poop:
        return m_cells[index].EntityVariant != kHarmfulPoopVariant || IsHazardOrOpen(index);
    default:
        return IsHazardOrOpen(index);
    }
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
