#pragma once

#include <cstdint>

#include "Math/Vector2.h"
#include "entity/EntityList.h"
#include "grid/GridEntityType.h"
#include "room/GridCollisionClass.h"

class GridEntity;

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
    ~Room();
    Room(const Room&) = delete;
    Room& operator=(const Room&) = delete;

    // One room update: the entities, then the room's own rules.
    void Update();

    EntityList* GetEntities() { return &m_EntityList; }
    // The index the next spawned entity gets; counts up from 0 in every room.
    int32_t TakeEntityIndex() { return m_EntityCounter++; }

    int GetType() const { return Type; }
    int GetBossID() const { return BossID; }
    // How far the room's picture is scrolled on the screen (a room transition moves it).
    const ZIRK::Math::Vector2& GetRenderScrollOffset() const { return RenderScrollOffset; }
    // Column + row x width of the position's cell; -1 off the grid.
    int GetGridIndex(const ZIRK::Math::Vector2& position) const;
    GridCollisionClass GetGridCollision(int index) const;
    GridCollisionClass GetGridCollisionAtPos(const ZIRK::Math::Vector2& position) const;
    // 0 for an index outside 0..447.
    int GetGridPath(int index) const;
    // False for an index outside 0..447.
    bool SetGridPath(int index, int value);

    // The cell's grid entity; null for an empty cell or an index outside 0..447.
    GridEntity* GetGridEntity(int index) const;
    GridEntity* GetGridEntityFromPos(const ZIRK::Math::Vector2& position) const;
    // The centre of the cell with that index.
    ZIRK::Math::Vector2 GetGridPosition(int index) const;
    // Places a new grid entity of the kind in the cell, replacing the one there. False for
    // an index outside 0..447 or an unknown kind.
    bool SpawnGridEntity(int index, GridEntityType type, uint32_t variant, uint32_t seed, int32_t varData);
    // The destroy operation of the cell's grid entity; false for an empty cell.
    bool DestroyGrid(int index, bool immediate);
    // Turns a pit into a bridge; true on success.
    bool TryMakeBridge(GridEntity* pit);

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
                   int gridPathThreshold, bool ignoreWalls, bool blockBreakable) const;

    // The room type, which also picks the room's item pool.
    int Type = 0;
    // Cells per row and per column, the wall ring included.
    int GridWidth = 15;
    int GridHeight = 9;
    // The boss of the room's layout, 0 for none.
    int BossID = 0;
    ZIRK::Math::Vector2 RenderScrollOffset;

private:
    bool CheckLineSample(const ZIRK::Math::Vector2& sample, int mode, int startIndex, int gridPathThreshold,
                         int& hits) const;

    bool IsFreeCell(int index) const;

    int32_t m_gridPaths[kMaxGridSize];
    GridEntity* m_gridEntities[kMaxGridSize];
    EntityList m_EntityList;
    int32_t m_EntityCounter = 0;
};
