/*
 * Holds a room's cells and answers questions about what blocks, what is free and where a cell
 * lies. A cell's collision class is derived from its grid entity and path value and cached beside
 * it, so each setter that touches either must end in RefreshCollision. A changed class or size
 * marks the open areas stale for the box queries. Resizing leaves the cells' contents at their
 * indices, which stand for other positions once the width differs.
 */
#include "roomgrid/RoomGrid.h"
#include "core/ids/GridIds.h"

#include <algorithm>
#include <cmath>

using ZIRK::Math::Vector2;

namespace {

constexpr int kMinSide = 3;
// A free-tile search starts from a best squared distance no cell of a room can exceed.
constexpr float kFarSquaredDistance = 1000000.0f;
constexpr int kLastShape = 12;
// Path values from which a cell blocks.
constexpr int kBlockingPath = 999;
constexpr int kMarkPath = 900;
constexpr int kMarkDecay = 100;

int ClampCell(float cell, int count)
{
    // Written as a negation so that NaN also gives 0 and never reaches the integer conversion.
    if (!(cell > 0.0f))
        return 0;
    return cell >= static_cast<float>(count - 1) ? count - 1 : static_cast<int>(cell);
}

} // namespace

RoomGrid::RoomGrid()
{
    Clear();
    RefreshArea();
}

bool RoomGrid::SetSize(int width, int height)
{
    // Dividing avoids an overflow in width * height: a height of 16 allows 448 / 16 = 28 columns.
    if (width < kMinSide || height < kMinSide || width > kMaxGridSize / height)
        return false;
    m_width = width;
    m_height = height;
    m_openAreasStale = true;
    RefreshArea();
    return true;
}

void RoomGrid::Clear()
{
    for (Cell& cell : m_cells)
        cell = Cell();
    for (GridCollisionClass& collision : m_collision)
        collision = GridCollisionClass::None;
    m_openAreasStale = true;
}

bool RoomGrid::SetShape(int shape, int width, int height)
{
    // Checked before SetSize, so that a refused shape leaves the size alone too.
    if (shape < 1 || shape > kLastShape)
        return false;
    if (!SetSize(width, height))
        return false;
    m_shape = shape;
    // SetSize worked out the area with the previous shape, so it is done again now that the new
    // one is set.
    RefreshArea();
    return true;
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

void RoomGrid::RefreshCollision(int index)
{
    const Cell& cell = m_cells[index];
    GridCollisionClass collision = GridCollisionClass::None;
    // An entity decides alone, even with class None over a blocking path value. Without one the
    // pit value is tested first, since 3000 would also pass as blocked.
    if (cell.EntityType != GridEntityType::Null)
        collision = cell.EntityCollision;
    else if (cell.Path == kGridPathPit)
        collision = GridCollisionClass::Pit;
    else if (cell.Path >= kGridPathBlocked)
        collision = GridCollisionClass::Solid;
    if (m_collision[index] != collision)
        m_openAreasStale = true;
    m_collision[index] = collision;
}

bool RoomGrid::CellsTouchCollision(const Vector2& low, const Vector2& high, Blocking rule) const
{
    // Columns and rows straight from the coordinates, truncated by the integer conversion
    // once the range is known.
    const float firstColumn = CellCoordinate(low.X, kGridOriginX);
    const float firstRow = CellCoordinate(low.Y, kGridOriginY);
    const float lastColumn = CellCoordinate(high.X, kGridOriginX);
    const float lastRow = CellCoordinate(high.Y, kGridOriginY);
    // The negation makes NaN count as touching, and nothing is converted to an integer before this
    // check.
    if (!(IsCellInside(firstColumn, firstRow) && IsCellInside(lastColumn, lastRow)))
        return true;
    for (int row = static_cast<int>(firstRow); row <= static_cast<int>(lastRow); ++row)
    {
        for (int column = static_cast<int>(firstColumn); column <= static_cast<int>(lastColumn); ++column)
        {
            if (Counts(m_collision[column + row * m_width], rule))
                return true;
        }
    }
    return false;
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
    RefreshCollision(index);
    return true;
}

void RoomGrid::DecayGridPaths()
{
    // Runs over the whole array, not just the cells of the current size. A mark of 250 goes to
    // 150, 50 and then 0; values above 900 stay.
    for (int index = 0; index < kMaxGridSize; ++index)
    {
        Cell& cell = m_cells[index];
        if (cell.Path > 0 && cell.Path <= kMarkPath)
        {
            cell.Path = std::max(cell.Path - kMarkDecay, 0);
            RefreshCollision(index);
        }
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
    // The variant starts over with each new entity, so SetGridEntityVariant has to be called after
    // this.
    m_cells[index].EntityVariant = 0;
    RefreshCollision(index);
}

void RoomGrid::SetGridEntityVariant(int index, uint32_t variant)
{
    if (IsInside(index))
        m_cells[index].EntityVariant = variant;
}

bool RoomGrid::IsHarmless(int index) const
{
    // The entity kind matters only from path value 1000 up; below that even a rock counts as
    // harmless.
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
        return m_cells[index].EntityVariant == PoopRed;
    default:
        return false;
    }
}

bool RoomGrid::IsCrushable(int index) const
{
    // Path values 1 to 999 pass this test but still end as true, as the cases below either accept
    // or ask IsHarmless. Red poop is crushable at 500 and not at 1000.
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
        return m_cells[index].EntityVariant != PoopRed || IsHarmless(index);
    default:
        return IsHarmless(index);
    }
}

void RoomGrid::SetGridEntityCollision(int index, GridCollisionClass collision)
{
    if (!IsInside(index))
        return;
    // In a cell without an entity the class is stored but has no effect, as the path value decides
    // there.
    m_cells[index].EntityCollision = collision;
    RefreshCollision(index);
}

Vector2 RoomGrid::GetGridPosition(int index) const
{
    // In a grid 15 wide, index 32 is column 2, row 2, centred at (120, 200).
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
    // The result for a position on the grid when no cell is free: the centre of its own cell.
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
        // Ends at the first improvement within reach, which need not be the nearest cell. A
        // distance of 0 never ends the search early, so the nearest free cell wins, the lower
        // index on a tie.
        if (squared < closeSquared)
            break;
    }
    return best;
}
