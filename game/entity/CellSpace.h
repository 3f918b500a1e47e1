#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>

#include "Math/Vector2.h"
#include "entity/Entity.h"

class Entity;
class EntityList;

// One uniform grid of the broad phase: 15 x 9 cells of 80 units covering 1200 x 720 from
// the origin. A cell holds 40 entities in place and any more in blocks of 40 taken from a
// pool of the space's own, handed out afresh each frame.
class CellSpace
{
public:
    static constexpr int32_t kColumns = 15;
    static constexpr int32_t kRows = 9;
    static constexpr int32_t kCellCount = kColumns * kRows;
    static constexpr float kCellSize = 80.0f;
    static constexpr uint32_t kCellCapacity = 40;
    // Enough for 2,048 entities that each reach four crowded cells.
    static constexpr uint32_t kOverflowBlockCount = 256;

    // indexCapacity bounds the collision indices of the entities this space takes;
    // overflowBlocks is the pool of blocks of kCellCapacity slots for crowded cells.
    CellSpace(EntityList* owner, uint32_t indexCapacity, uint32_t overflowBlocks = kOverflowBlockCount);

    void Clear();
    // Adds the entity to every cell its bounding box touches. Only when a cell is full and
    // the pool has no block left does the cell drop it, with an error logged once.
    // The entity carries its collision index of the frame already.
    void insert(Entity* entity);
    // Hands every pair of an entity of this space with one of other's in the same cell to
    // the narrow phase, each pair at most once a frame: in the first cell, by index, that
    // stores both.
    void collide(const CellSpace& other);
    // The same for the pairs within each cell.
    void CollideSelf();
    // The same for one entity (a player, kept out of the spaces) against the entities of the
    // cells its unrotated box touches.
    void CollideEntity(Entity* entity);
    // Appends to out the entities of the cells the box touches, each once, marking them in
    // marks by collision index (count entries, cleared here first).
    template <class List>
    void Query(List& out, const ZIRK::Math::Vector2& position, const ZIRK::Math::Vector2& halfExtents,
               uint8_t* marks, int32_t count) const;

    uint32_t GetCellCount(int32_t index) const { return m_counts[index]; }
    Entity* GetCellEntity(int32_t index, uint32_t slot) const;
    EntityList* GetOwner() const { return m_owner; }

    // Calls visit(index) for every cell index the box [x1, x2] x [y1, y2] reaches. Rows and
    // columns are not clamped one by one: a column past the right edge lands in the next row.
    template <class Visit>
    static void ForEachCell(float x1, float y1, float x2, float y2, Visit visit);

private:
    static constexpr int32_t kMaskWords = (kCellCount + 63) / 64;

    // The cells that store one entity this frame. Cells are visited in increasing index
    // unless a box wider than the grid wraps; such an Irregular placement may meet its
    // partners in a cell twice or out of order, so its pairs fall back to the pair set.
    struct Placement
    {
        uint64_t Cells[kMaskWords];
        int32_t FirstCell;
        bool Irregular;

        void Begin();
        void Add(int32_t index);
    };

    // A stored entity beside its placement (null without a collision index), so the cell
    // loops never reach into the entity for it; one record, so storing writes one line.
    struct Slot
    {
        Entity* Body;
        const Placement* Placed;
    };

    // A run of at most kCellCapacity of a cell's slots and how many are filled: the slots in
    // place, or one overflow block.
    struct Cell
    {
        const Slot* Slots;
        uint32_t Count;
    };

    // The slots of a crowded cell past those in place; Next is the cell's next block or -1.
    struct Block
    {
        Slot Slots[kCellCapacity];
        int32_t Next;
    };

    // The live position, size and shape of a cell's entities, side by side for the cell loops.
    struct Shapes;

    // Calls visit(Cell) for each run of the cell's slots in order, those in place first.
    template <class Visit>
    void ForEachRun(int32_t index, Visit visit) const;
    // The slot to fill next in the cell, from the pool once the cell is full; null, logging
    // once, when the pool has run out.
    Slot* NextSlot(int32_t index, uint32_t count);
    // Pairs between the runs of one cell, of this space and of other.
    void CollideRuns(const Cell& mine, const Cell& theirs, int32_t index, bool theirIrregular) const;
    // Pairs within one run.
    void CollideRun(const Cell& cell, int32_t index) const;
    // The half extents of the box of the entity's shape, turned with its sprite.
    static ZIRK::Math::Vector2 HalfExtents(const Entity* entity);
    // Appends the entity to the cell unless the cell is full and the pool is used up.
    void Store(Entity* entity, Placement* placement, int32_t index);
    // insert for a box of finite, ordered bounds inside the grid that reaches at most two
    // cells along each axis, the common case; false, having done nothing, for any other box.
    bool InsertIntoFewCells(Entity* entity, float x1, float y1, float x2, float y2);
    // insert for any box, with the logs for bounds that are out of order or not finite.
    void InsertAnywhere(Entity* entity, const ZIRK::Math::Vector2& half, float x1, float y1, float x2, float y2);
    // The first cell by index that stores both, or -1.
    static int32_t FirstSharedCell(const Placement& a, const Placement& b);
    Placement* PlacementOf(const Entity* entity) const;
    // Whether cell is where the pair goes to the narrow phase: both have placements and this
    // is their first meeting. An Irregular pair is claimed in the pair set here.
    bool IsFirstMeeting(const Entity* a, const Placement* placementA, const Entity* b, const Placement* placementB,
                        int32_t cell) const;
    // Hands slot i of mine and slot j of theirs, met in cell and not plainly apart, to the
    // narrow phase when that is the pair's first meeting. True when the narrow phase ran:
    // its handlers may have moved any entity since the shapes were read.
    bool Meet(const Cell& mine, const Shapes& myShapes, uint32_t i, const Cell& theirs, const Shapes& theirShapes,
              uint32_t j, int32_t cell) const;
    // The same read from the entities themselves: for a pair not plainly apart by its box,
    // the narrow phase at the pair's first meeting.
    void HandOver(Entity* a, const Placement* placementA, Entity* b, const Placement* placementB, int32_t cell) const;
    // Starts loading the positions of the entities of the next cell after index holding at
    // least that many, so that they arrive while this cell's pairs are tested.
    void PrefetchNextCell(int32_t index, uint32_t least) const;
    // HandOver for slot i of mine with every slot of theirs from first on.
    void HandOverRest(const Cell& mine, uint32_t i, const Cell& theirs, uint32_t first, int32_t cell) const;

    // The cells from low to high on one axis, by truncation toward zero; false when a
    // bound is not a finite number.
    static bool CellRange(float low, float high, int32_t& first, int32_t& last);
    // ForEachCell over ranges CellRange gave.
    template <class Visit>
    static void ForEachCellInRange(int32_t row1, int32_t row2, int32_t column1, int32_t column2, Visit visit);

    EntityList* m_owner;
    Slot m_slots[kCellCount][kCellCapacity];
    // Apart from the slots, so that clearing, filling and skipping empty cells read a few
    // lines instead of one per cell. Counts the overflow slots too.
    uint32_t m_counts[kCellCount] = {};
    // The first and the last overflow block of each cell past its capacity; read only there.
    int32_t m_firstBlocks[kCellCount] = {};
    int32_t m_lastBlocks[kCellCount] = {};
    std::unique_ptr<Block[]> m_blocks;
    uint32_t m_blockCapacity;
    uint32_t m_blocksUsed = 0;
    bool m_exhaustionLogged = false;
    // By collision index; written by insert, so only the entries of this frame's entities
    // are ever read.
    std::unique_ptr<Placement[]> m_placements;
    uint32_t m_placementCapacity;
    // Whether a placement of this frame may be Irregular; while not, the cell loops skip
    // reading the placements for it.
    bool m_anyIrregular = false;
};

inline bool CellSpace::CellRange(float low, float high, int32_t& first, int32_t& last)
{
    // Positions beyond this are far outside any room; clamping keeps the cell arithmetic
    // exact, and the conversion truncates toward zero by itself.
    constexpr float kFarOutside = 1.0e6f;
    if (!std::isfinite(low) || !std::isfinite(high))
        return false;
    first = static_cast<int32_t>(std::clamp(low, -kFarOutside, kFarOutside) / kCellSize);
    last = static_cast<int32_t>(std::clamp(high, -kFarOutside, kFarOutside) / kCellSize);
    return true;
}

template <class Visit>
void CellSpace::ForEachCell(float x1, float y1, float x2, float y2, Visit visit)
{
    int32_t row1 = 0;
    int32_t row2 = 0;
    int32_t column1 = 0;
    int32_t column2 = 0;
    if (!CellRange(y1, y2, row1, row2) || !CellRange(x1, x2, column1, column2))
        return;
    ForEachCellInRange(row1, row2, column1, column2, visit);
}

template <class Visit>
void CellSpace::ForEachCellInRange(int32_t row1, int32_t row2, int32_t column1, int32_t column2, Visit visit)
{
    // Only indices 0 .. kCellCount - 1 are kept, which bounds the rows and columns worth
    // walking even for a huge box.
    const int64_t lastIndex = kCellCount - 1;
    const int64_t firstRow = std::max<int64_t>(row1, -(static_cast<int64_t>(column2) / kColumns) - 1);
    const int64_t lastRow = std::min<int64_t>(row2, (lastIndex - column1) / kColumns + 1);
    for (int64_t row = firstRow; row <= lastRow; ++row)
    {
        const int64_t rowStart = row * kColumns;
        const int64_t first = std::max<int64_t>(column1, -rowStart);
        const int64_t last = std::min<int64_t>(column2, lastIndex - rowStart);
        for (int64_t column = first; column <= last; ++column)
            visit(static_cast<int32_t>(column + rowStart));
    }
}

template <class List>
void CellSpace::Query(List& out, const ZIRK::Math::Vector2& position, const ZIRK::Math::Vector2& halfExtents,
                      uint8_t* marks, int32_t count) const
{
    if (count <= 0)
        return;
    std::memset(marks, 0, static_cast<size_t>(count));
    ForEachCell(position.X - halfExtents.X, position.Y - halfExtents.Y, position.X + halfExtents.X,
                position.Y + halfExtents.Y, [&](int32_t index) {
                    ForEachRun(index, [&](const Cell& cell) {
                        for (uint32_t i = 0; i < cell.Count; ++i)
                        {
                            Entity* entity = cell.Slots[i].Body;
                            const int32_t mark = entity->GetCollisionIndex();
                            if (mark < 0 || mark >= count || marks[mark] != 0)
                                continue;
                            marks[mark] = 1;
                            out.PushBack(entity);
                        }
                    });
                });
}

template <class Visit>
void CellSpace::ForEachRun(int32_t index, Visit visit) const
{
    const uint32_t count = m_counts[index];
    visit(Cell{m_slots[index], std::min(count, kCellCapacity)});
    uint32_t rest = count > kCellCapacity ? count - kCellCapacity : 0;
    for (int32_t block = m_firstBlocks[index]; rest > 0; block = m_blocks[block].Next)
    {
        const uint32_t filled = std::min(rest, kCellCapacity);
        visit(Cell{m_blocks[block].Slots, filled});
        rest -= filled;
    }
}
