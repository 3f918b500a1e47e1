#pragma once

#include <cstdint>

#include "Math/Vector2.h"
#include "roomgrid/GridCollisionClass.h"
#include "roomgrid/GridEntityType.h"

// The cells of a room as a plain value: at most 448 cells of 40 units, cell (0, 0) centred
// at (40, 120), index = column + row x width. Each cell keeps its grid path value and, when a
// grid entity stands in it, that entity's kind and collision class, so that the entity model
// can read the room without the room's objects.
class RoomGrid
{
public:
    static constexpr int kMaxGridSize = 448;

    // Grid path values: a pit, and the lowest value that blocks a cell.
    static constexpr int kGridPathPit = 3000;
    static constexpr int kGridPathBlocked = 1000;

    // Cells per row and per column, the wall ring included.
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    int GetSize() const { return m_width * m_height; }
    // False, leaving the size, unless both are at least 3 (a wall ring round one cell) and
    // the cells fit in 448.
    bool SetSize(int width, int height);

    // Column + row x width of the position's cell; -1 off the grid.
    int GetGridIndex(const ZIRK::Math::Vector2& position) const;
    // A grid entity's class wins over the path value; Wall outside 0..447.
    GridCollisionClass GetGridCollision(int index) const;
    GridCollisionClass GetGridCollisionAtPos(const ZIRK::Math::Vector2& position) const;
    // 0 for an index outside 0..447.
    int GetGridPath(int index) const;
    // False for an index outside 0..447.
    bool SetGridPath(int index, int value);

    // The kind of the cell's grid entity; Null for an empty cell or an index outside 0..447.
    GridEntityType GetGridEntityType(int index) const;
    bool HasGridEntity(int index) const { return GetGridEntityType(index) != GridEntityType::Null; }
    // Records the grid entity standing in the cell, or (Null) that the cell is empty.
    void SetGridEntity(int index, GridEntityType type, GridCollisionClass collision);
    void SetGridEntityCollision(int index, GridCollisionClass collision);

    // The centre of the cell with that index.
    ZIRK::Math::Vector2 GetGridPosition(int index) const;
    // The corners of the walkable area: the grid without its ring of wall cells.
    ZIRK::Math::Vector2 GetTopLeftPos() const;
    ZIRK::Math::Vector2 GetBottomRightPos() const;
    // The position moved into the walkable area shrunk by the margins.
    ZIRK::Math::Vector2 ClampPosition(const ZIRK::Math::Vector2& position, float left, float top, float right,
                                      float bottom) const;
    // The position itself when its cell is free; otherwise the centre of the first free cell
    // (in index order) that improves on the nearest so far and lies closer than distance, or
    // the nearest one found.
    ZIRK::Math::Vector2 FindFreeTilePosition(const ZIRK::Math::Vector2& position, float distance) const;
    // True when the line is clear. Samples every 10 units from pos1 towards pos2; mode 1 tests
    // each sample point: any collision class but 0 blocks, and more than 8 samples whose cell
    // (other than the start cell) has a grid path value above gridPathThreshold block too.
    // The other modes test no point.
    bool CheckLine(const ZIRK::Math::Vector2& pos1, const ZIRK::Math::Vector2& pos2, int mode,
                   int gridPathThreshold) const;

private:
    struct Cell
    {
        int32_t Path = 0;
        GridEntityType EntityType = GridEntityType::Null;
        GridCollisionClass EntityCollision = GridCollisionClass::None;
    };

    static bool IsInside(int index) { return index >= 0 && index < kMaxGridSize; }
    bool IsFreeCell(int index) const;
    bool CheckLineSample(const ZIRK::Math::Vector2& sample, int mode, int startIndex, int gridPathThreshold,
                         int& hits) const;

    Cell m_cells[kMaxGridSize];
    int m_width = 15;
    int m_height = 9;
};
