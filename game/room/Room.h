#pragma once

#include <cstdint>

#include "Math/Vector2.h"
#include "entity/EntityList.h"
#include "room/GridCollisionClass.h"

// The room being played: a grid of at most 448 cells of 40 units, cell (0, 0) centred at
// (40, 120), index = column + row x width.
class Room
{
public:
    static constexpr int kMaxGridSize = 448;

    // Grid path values: a pit, and the lowest value that blocks a cell.
    static constexpr int kGridPathPit = 3000;
    static constexpr int kGridPathBlocked = 1000;

    Room();

    // One room update: the entities, then the room's own rules.
    void Update();

    EntityList* GetEntities() { return &m_EntityList; }
    // The index the next spawned entity gets; counts up from 0 in every room.
    int32_t TakeEntityIndex() { return m_EntityCounter++; }

    int GetType() const { return Type; }
    // Column + row x width of the position's cell; -1 off the grid.
    int GetGridIndex(const ZIRK::Math::Vector2& position) const;
    GridCollisionClass GetGridCollision(int index) const;
    GridCollisionClass GetGridCollisionAtPos(const ZIRK::Math::Vector2& position) const;
    // 0 for an index outside 0..447.
    int GetGridPath(int index) const;
    // False for an index outside 0..447.
    bool SetGridPath(int index, int value);

    // True when the line is clear. Samples every 10 units from pos1 towards pos2; mode 1 tests
    // each sample point: any collision class but 0 blocks, and more than 8 samples whose cell
    // (other than the start cell) has a grid path value above gridPathThreshold block too.
    // The other modes test no point.
    bool CheckLine(const ZIRK::Math::Vector2& pos1, const ZIRK::Math::Vector2& pos2, int mode,
                   int gridPathThreshold, bool ignoreWalls, bool blockBreakable) const;

    // The room type, which also picks the room's item pool.
    int Type = 0;
    // Cells per row and per column, the wall ring included.
    int GridWidth = 15;
    int GridHeight = 9;

private:
    bool CheckLineSample(const ZIRK::Math::Vector2& sample, int mode, int startIndex, int gridPathThreshold,
                         int& hits) const;

    int32_t m_gridPaths[kMaxGridSize];
    EntityList m_EntityList;
    int32_t m_EntityCounter = 0;
};
