#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

#include "Math/Vector2.h"
#include "roomgrid/GridCollisionClass.h"
#include "roomgrid/GridEntityType.h"

// The cells of a room as a plain value: at most 448 cells of 40 units, cell (0, 0) centred
// at (40, 120), index = column + row x width. Each cell keeps its grid path value and, when a
// grid entity stands in it, that entity's kind, variant and collision class, so that the
// entity model can read the room without the room's objects. The shape (1..12) decides
// which cells are walkable: the narrow shapes keep a band, the L shapes miss a quarter.
class RoomGrid
{
public:
    static constexpr int kMaxGridSize = 448;
    static constexpr int kDoorSlotCount = 8;

    struct Tile
    {
        int32_t Column = 0;
        int32_t Row = 0;
    };
    // The walkable tiles, corners inclusive: in an L room the band of rows 1..7 (upper) and
    // of rows 8..14 (lower); in every other shape both are the one walkable rectangle.
    struct LRoomTileDesc
    {
        Tile UpperTopLeft;
        Tile UpperBottomRight;
        Tile LowerTopLeft;
        Tile LowerBottomRight;
    };
    // The same rectangles in world units, out to the cells' outer edges.
    struct LRoomAreaDesc
    {
        ZIRK::Math::Vector2 UpperTopLeft;
        ZIRK::Math::Vector2 UpperBottomRight;
        ZIRK::Math::Vector2 LowerTopLeft;
        ZIRK::Math::Vector2 LowerBottomRight;
    };

    // Which collision classes a TouchesCollision query looks for.
    enum class Blocking
    {
        AnyClass,    // every class but None
        AnyButPit,   // every class but None and Pit
        WallLike,    // Wall and GroundBlocker
    };

    RoomGrid();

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
    // The shape and the grid size together; false, changing nothing, for a shape outside
    // 1..12 or a size SetSize refuses.
    bool SetShape(int shape, int width, int height);
    int GetShape() const { return m_shape; }
    // Empties every cell: no grid entity, path value 0.
    void Clear();
    bool IsLShaped() const { return m_shape >= kFirstLShape; }

    // The door cell of slot 0..7 in a grid of that size and shape; a slot outside 1..7 gets
    // slot 0's cell. Slots 4..7 of one-cell rooms lie outside the grid.
    static int GetDoorGridIndex(int slot, int width, int height, int shape);

    // Column + row x width of the position's cell; -1 off the grid.
    int GetGridIndex(const ZIRK::Math::Vector2& position) const
    {
        // Column 0 spans x in (-20, 60).
        const float column = CellCoordinate(position.X, kGridOriginX);
        const float row = CellCoordinate(position.Y, kGridOriginY);
        if (!IsCellInside(column, row))
            return -1;
        return static_cast<int>(column) + static_cast<int>(row) * m_width;
    }
    // The nearest cell's index: column and row each held inside the grid.
    int GetClampedGridIndex(const ZIRK::Math::Vector2& position) const;
    // -1 when the column or the row lies outside the grid.
    int GetGridIndexAt(int column, int row) const;
    // A grid entity's class wins over the path value; Wall outside 0..447.
    GridCollisionClass GetGridCollision(int index) const
    {
        return IsInside(index) ? m_collision[index] : GridCollisionClass::Wall;
    }
    GridCollisionClass GetGridCollisionAtPos(const ZIRK::Math::Vector2& position) const
    {
        return GetGridCollision(GetGridIndex(position));
    }
    // Whether a cell whose class the rule names lies under the box from low to high (the
    // cells between the corners' cells, both included); true when a corner is off the grid,
    // since off the grid reads as Wall.
    bool TouchesCollision(const ZIRK::Math::Vector2& low, const ZIRK::Math::Vector2& high, Blocking rule) const
    {
        // Most boxes lie on open floor: four comparisons settle them without a division.
        if (InsideOpenArea(low, high, rule))
            return false;
        return CellsTouchCollision(low, high, rule);
    }
    // Whether the box from low to high lies in the rule's open area (see OpenArea below), which
    // settles TouchesCollision as false for most boxes at the cost of a few comparisons; false
    // for NaN.
    bool InsideOpenArea(const ZIRK::Math::Vector2& low, const ZIRK::Math::Vector2& high, Blocking rule) const
    {
        if (m_openAreasStale)
            RefreshOpenAreas();
        const OpenArea& open = m_openAreas[static_cast<int>(rule)];
        // All four in one vector comparison: boxes near the edge of the area make each test
        // of its own a coin toss. Lane by lane: Left <= low.X, Top <= low.Y, high.X <= Right,
        // high.Y <= Bottom.
        const Quad least = {open.Left, open.Top, high.X, high.Y};
        const Quad most = {low.X, low.Y, open.Right, open.Bottom};
        return AllLanes(least <= most);
    }
    // 0 for an index outside 0..447.
    int GetGridPath(int index) const;
    // False for an index outside 0..447.
    bool SetGridPath(int index, int value);
    // Monsters' marks (path values 1..900) fade by 100, never below 0.
    void DecayGridPaths();

    // The kind of the cell's grid entity; Null for an empty cell or an index outside 0..447.
    GridEntityType GetGridEntityType(int index) const;
    bool HasGridEntity(int index) const { return GetGridEntityType(index) != GridEntityType::Null; }
    // Records the grid entity standing in the cell, or (Null) that the cell is empty.
    void SetGridEntity(int index, GridEntityType type, GridCollisionClass collision);
    void SetGridEntityCollision(int index, GridCollisionClass collision);
    void SetGridEntityVariant(int index, uint32_t variant);
    // Free for placement: the cell's grid entity has class None, or without one its path
    // value neither marks a pit nor blocks. False outside 0..447.
    bool IsFreeCell(int index) const;
    // Harmless to a path search, which need not treat the cell as a wall: outside the grid,
    // open (path value below 1000), or a hazard rather than an obstacle (a bomb rock, spikes,
    // TNT or the harmful poop).
    bool IsHarmless(int index) const;
    // Harmless, or something a rock-crushing walker breaks open (plain, tinted, alt and
    // special rocks, poop other than the harmful one), or a cell without path value.
    bool IsCrushable(int index) const;

    // The centre of the cell with that index.
    ZIRK::Math::Vector2 GetGridPosition(int index) const;
    // The corners of the walkable area: the grid without its ring of wall cells, or a narrow
    // shape's band. In L rooms the corners of the whole two-by-two block.
    ZIRK::Math::Vector2 GetTopLeftPos() const { return m_topLeft; }
    ZIRK::Math::Vector2 GetBottomRightPos() const { return m_bottomRight; }
    // The middle of the walkable area; in an L room a cell of the quarter opposite the
    // missing one, so that it never falls into the missing quarter.
    ZIRK::Math::Vector2 GetCenterPos() const;
    LRoomTileDesc GetLRoomTileDesc() const;
    LRoomAreaDesc GetLRoomAreaDesc() const;
    // The position moved into the walkable area shrunk by the margins; in an L room a point
    // in the missing quarter is pushed out along the axis of the shorter move.
    ZIRK::Math::Vector2 ClampPosition(const ZIRK::Math::Vector2& position, float left, float top, float right,
                                      float bottom) const
    {
        // The minimum is applied last, so it wins when the margins leave no room between them.
        const ZIRK::Math::Vector2 clamped(
            std::max(m_topLeft.X + left, std::min(position.X, m_bottomRight.X - right)),
            std::max(m_topLeft.Y + top, std::min(position.Y, m_bottomRight.Y - bottom)));
        if (!IsLShaped())
            return clamped;
        return PushOutOfMissingQuarter(clamped, left, top, right, bottom);
    }
    // A position that left the area comes in again from the opposite side, carried by the
    // whole span of the room along the axis that needed the larger correction.
    ZIRK::Math::Vector2 WrapPosition(const ZIRK::Math::Vector2& position, float left, float top, float right,
                                     float bottom) const;
    // Whether the position lies in the walkable area shrunk by the margin, bounds inclusive.
    bool IsPositionInRoom(const ZIRK::Math::Vector2& position, float margin) const;
    // A walkable cell drawn from the seed; the last walkable column and row are never drawn.
    // -1 when the drawn cell lies off the grid.
    int GetRandomTileIndex(uint32_t seed) const;
    // A point of the walkable area from the global generator, not reproducible.
    ZIRK::Math::Vector2 GetRandomPosition(float margin) const;
    // The position itself when its cell is free; otherwise the centre of the first free cell
    // (in index order) that improves on the nearest so far and lies closer than distance, or
    // the nearest one found.
    ZIRK::Math::Vector2 FindFreeTilePosition(const ZIRK::Math::Vector2& position, float distance) const;
    // True when the line is clear. Samples every 10 units from pos1 towards pos2 (the last
    // may lie up to 10 beyond pos2). Mode 0 tests four probes 5 units round each sample and
    // mode 3 the same but lets pits pass; mode 1 tests the sample point; in all three any
    // collision class but 0 blocks, and more than 8 probes or samples whose cell (other than
    // the start cell) has a grid path value above gridPathThreshold block too (with
    // blockBreakable only cells that can be broken open count). Mode 2 asks the sample's
    // grid entity: block rocks, and classes above 3 except doors (and walls with
    // ignoreWalls) block, and with blockBreakable so does anything that can be broken open.
    // Other modes test nothing.
    bool CheckLine(const ZIRK::Math::Vector2& pos1, const ZIRK::Math::Vector2& pos2, int mode,
                   int gridPathThreshold, bool ignoreWalls = false, bool blockBreakable = false) const;
    // Where a beam from start along direction stops: the first cell that is neither free nor
    // a pit, backed off in quarter cells out of it; at most 62 cells far.
    ZIRK::Math::Vector2 GetLaserTarget(const ZIRK::Math::Vector2& start, const ZIRK::Math::Vector2& direction) const;

private:
    struct Cell
    {
        int32_t Path = 0;
        GridEntityType EntityType = GridEntityType::Null;
        GridCollisionClass EntityCollision = GridCollisionClass::None;
        uint32_t EntityVariant = 0;
    };
    struct LineCheck
    {
        int Mode;
        int StartIndex;
        int GridPathThreshold;
        bool IgnoreWalls;
        bool BlockBreakable;
        int Hits;
    };

    static constexpr int kFirstLShape = 9;
    static constexpr float kCellSize = 40.0f;
    static constexpr float kGridOriginX = 40.0f;
    static constexpr float kGridOriginY = 120.0f;

    static bool IsInside(int index) { return index >= 0 && index < kMaxGridSize; }
    // Column or row of a coordinate: truncation toward zero, kept as a float so that far-off
    // or NaN positions never reach an integer conversion.
    static float CellOf(float coordinate, float origin) { return std::trunc((coordinate - origin) / kCellSize + 0.5f); }
    // CellOf before its truncation: the probes' hot path truncates by the integer conversion,
    // one instruction, once the range is known.
    static float CellCoordinate(float coordinate, float origin) { return (coordinate - origin) / kCellSize + 0.5f; }
    // Whether cell coordinates truncate to a column and row of the grid; false for NaN. A
    // coordinate in (-1, 0) truncates to 0.
    bool IsCellInside(float column, float row) const
    {
        return column > -1.0f && column < static_cast<float>(m_width) && row > -1.0f &&
               row < static_cast<float>(m_height);
    }
    // The largest rectangle of cells none of whose classes a rule counts, as the world
    // coordinates a box's corners may take to lie over those cells only. Empty (Left above
    // Right) when every cell counts.
    struct OpenArea
    {
        float Left;
        float Top;
        float Right;
        float Bottom;
    };
    static constexpr int kBlockingRules = 3;
    // Four floats, or four lanes of a comparison, in one vector register.
    using Quad = float __attribute__((vector_size(16)));
    using QuadMask = int32_t __attribute__((vector_size(16)));
    // Whether every lane of a comparison holds.
    static bool AllLanes(QuadMask mask)
    {
#if defined(__SSE__)
        return _mm_movemask_ps(reinterpret_cast<__m128>(mask)) == 0xf;
#else
        return (mask[0] & mask[1] & mask[2] & mask[3]) != 0;
#endif
    }

    // TouchesCollision by walking the cells under the box.
    bool CellsTouchCollision(const ZIRK::Math::Vector2& low, const ZIRK::Math::Vector2& high, Blocking rule) const;
    void RefreshOpenAreas() const;
    OpenArea FindOpenArea(Blocking rule) const;
    // The least coordinate whose cell coordinate reaches the cell, and the greatest that
    // stays below the next one.
    static float FirstCoordinateOf(int cell, float origin);
    static float LastCoordinateOf(int cell, float origin);
    static bool Counts(GridCollisionClass k, Blocking rule)
    {
        switch (rule)
        {
        case Blocking::AnyClass:
            return k != GridCollisionClass::None;
        case Blocking::AnyButPit:
            return k != GridCollisionClass::None && k != GridCollisionClass::Pit;
        default:
            return k == GridCollisionClass::Wall || k == GridCollisionClass::GroundBlocker;
        }
    }
    // Works out the cell's class again after its path value or grid entity changed.
    void RefreshCollision(int index);
    // Works out the walkable area's corners again after the size or shape changed.
    void RefreshArea();
    ZIRK::Math::Vector2 ComputeCorner(bool bottomRight) const;
    bool CheckLineSample(const ZIRK::Math::Vector2& sample, LineCheck& check) const;
    bool CheckLineProbe(const ZIRK::Math::Vector2& probe, LineCheck& check) const;
    bool CheckLineEntity(const ZIRK::Math::Vector2& sample, const LineCheck& check) const;
    ZIRK::Math::Vector2 PushOutOfMissingQuarter(const ZIRK::Math::Vector2& position, float left, float top,
                                               float right, float bottom) const;
    Tile TileCorner(bool bottomRight) const;

    Cell m_cells[kMaxGridSize];
    // Each cell's collision class, kept in step with m_cells by every setter so that the
    // per-point probes of moving entities read one value.
    GridCollisionClass m_collision[kMaxGridSize];
    // Worked out on the first query after a class, the size or the shape changed: rooms
    // set their cells one by one while they load, and path marks change no class.
    mutable OpenArea m_openAreas[kBlockingRules] = {};
    mutable bool m_openAreasStale = true;
    int m_width = 15;
    int m_height = 9;
    int m_shape = 1;
    ZIRK::Math::Vector2 m_topLeft;
    ZIRK::Math::Vector2 m_bottomRight;
};
