#include "entity/CellSpace.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "System/Log.h"
#include "entity/EntityList.h"

namespace {

// Four slots at a time in the cell loops, in the machine's vector registers.
using Floats = float __attribute__((vector_size(16)));
using Masks = int32_t __attribute__((vector_size(16)));
constexpr uint32_t kLanes = 4;

template <class Vector, class Element>
[[gnu::always_inline]] inline Vector Load(const Element* elements)
{
    Vector vector;
    std::memcpy(&vector, elements, sizeof(vector));
    return vector;
}

[[gnu::always_inline]] inline Floats Abs(Floats value)
{
    return reinterpret_cast<Floats>(reinterpret_cast<Masks>(value) & 0x7fffffff);
}

// Whenever the rounded square root of a squared distance is below a reach, the squared
// distance is below the rounded square of the reach times this, whatever the roundings.
constexpr float kReachSlack = 1.0f + 1.0f / (1 << 20);

// Bit k set for each lane k that is set.
[[gnu::always_inline]] inline uint32_t LaneBits(Masks mask)
{
#if defined(__SSE2__)
    return static_cast<uint32_t>(_mm_movemask_ps(reinterpret_cast<__m128>(mask)));
#else
    return static_cast<uint32_t>((mask[0] & 1) | (mask[1] & 2) | (mask[2] & 4) | (mask[3] & 8));
#endif
}

// The slots after slot, as bits.
[[gnu::always_inline]] inline uint64_t SlotsAfter(uint32_t slot)
{
    return slot + 1 < 64 ? ~0ull << (slot + 1) : 0;
}

// The box rejection of Shapes::Candidates for one pair, read from the entities.
bool CirclesApart(const Entity* a, const Entity* b)
{
    const ZIRK::Math::Vector2 unit(1.0f, 1.0f);
    const bool circles = a->SizeMulti == unit && b->SizeMulti == unit;
    const float reach = a->Size + b->Size;
    const bool nearX = std::fabs(b->Position.X - a->Position.X) <= reach;
    const bool nearY = std::fabs(b->Position.Y - a->Position.Y) <= reach;
    return circles && !(nearX && nearY);
}

} // namespace

// The live position, size and shape of a cell's entities, side by side.
struct CellSpace::Shapes
{
    static_assert(kCellCapacity <= 64 && kCellCapacity % kLanes == 0, "a cell's slots fill whole lanes of one word");

    // Slots past the cell's count hold a circle at NaN, which is near no circle.
    alignas(16) float X[kCellCapacity];
    alignas(16) float Y[kCellCapacity];
    alignas(16) float Size[kCellCapacity];
    // All bits set for a shape that is not a circle (a multiplier other than 1).
    alignas(16) int32_t Stretched[kCellCapacity];
    // Whether a slot's placement is Irregular, as bits: its pairs are claimed in the pair
    // set before the distance test, so a pair apart by distance still counts as met.
    uint64_t Irregular = 0;

    // anyIrregular is false when no placement of the cell's space is Irregular.
    void Begin(const Cell& cell, bool anyIrregular)
    {
        Gather(cell, 0);
        Irregular = 0;
        if (!anyIrregular)
            return;
        for (uint32_t slot = 0; slot < cell.Count; ++slot)
        {
            const Placement* placement = cell.Slots[slot].Placed;
            if (placement != nullptr && placement->Irregular)
                Irregular |= 1ull << slot;
        }
    }

    // Reads the cell's slots from first on anew from their entities.
    void Gather(const Cell& cell, uint32_t first)
    {
        const uint32_t count = cell.Count;
        for (uint32_t slot = first; slot < count; ++slot)
        {
            const Entity* entity = cell.Slots[slot].Body;
            X[slot] = entity->Position.X;
            Y[slot] = entity->Position.Y;
            Size[slot] = entity->Size;
            Stretched[slot] = entity->HasUnitSizeMulti() ? 0 : -1;
        }
        for (uint32_t slot = std::max(first, count); slot % kLanes != 0; ++slot)
        {
            X[slot] = std::numeric_limits<float>::quiet_NaN();
            Stretched[slot] = 0;
        }
    }

    // The slots of other from group first on and below count that slot i may collide with,
    // as bits: circles that touch (and, beside an Irregular placement, circles whose boxes
    // meet), and every pair with a shape that is not a circle, which the narrow phase judges
    // itself. Most are apart, and whether one is near is a coin toss the predictor keeps
    // losing, so the test has no branches. A NaN position reads as apart; the distance is
    // compared squared against a reach a little longer, which lets through every pair the
    // circle test's square root would pass (and CirclesMiss turns away the few beyond it)
    // without a square root per lane. The box test is the circle test's own.
    [[gnu::always_inline]] uint64_t Candidates(uint32_t i, const Shapes& other, uint32_t first, uint32_t count) const
    {
        const bool boxOnly = ((Irregular >> i) & 1) != 0 || other.Irregular != 0;
        const uint64_t candidates = boxOnly ? Near<true>(i, other, first, count) : Near<false>(i, other, first, count);
        // A shape that is not a circle takes the slots past the count too.
        return candidates & ~(~0ull << count);
    }

    // The lanes of Candidates. Where circles must touch, the box test adds nothing that
    // CirclesMiss would not turn away: a circle pair outside the box is beyond its reach.
    template <bool BoxOnly>
    [[gnu::always_inline]] uint64_t Near(uint32_t i, const Shapes& other, uint32_t first, uint32_t count) const
    {
        const float x = X[i];
        const float y = Y[i];
        const float size = Size[i];
        const int32_t stretched = Stretched[i];
        uint64_t candidates = 0;
        for (uint32_t group = first; group * kLanes < count; ++group)
        {
            const uint32_t slot = group * kLanes;
            const Floats dx = Load<Floats>(other.X + slot) - x;
            const Floats dy = Load<Floats>(other.Y + slot) - y;
            const Floats reach = size + Load<Floats>(other.Size + slot);
            Masks near;
            if constexpr (BoxOnly)
                near = (Abs(dx) <= reach) & (Abs(dy) <= reach);
            else
                near = dx * dx + dy * dy < reach * reach * kReachSlack;
            const Masks lanes = near | Load<Masks>(other.Stretched + slot) | stretched;
            candidates |= static_cast<uint64_t>(LaneBits(lanes)) << slot;
        }
        return candidates;
    }

    // The circle test's own rejection by distance, for two circles.
    bool CirclesMiss(uint32_t i, const Shapes& other, uint32_t j) const
    {
        if ((Stretched[i] | other.Stretched[j]) != 0)
            return false;
        const ZIRK::Math::Vector2 delta(other.X[j] - X[i], other.Y[j] - Y[i]);
        return !(delta.Length() < Size[i] + other.Size[j]);
    }
};

CellSpace::CellSpace(EntityList* owner, uint32_t indexCapacity, uint32_t overflowBlocks)
    : m_owner(owner)
    , m_blocks(new Block[overflowBlocks])
    , m_blockCapacity(overflowBlocks)
    , m_placements(new Placement[indexCapacity])
    , m_placementCapacity(indexCapacity)
{
}

inline void CellSpace::Placement::Begin()
{
    std::fill(std::begin(Cells), std::end(Cells), 0);
    FirstCell = -1;
    Irregular = false;
}

inline void CellSpace::Placement::Add(int32_t index)
{
    if (FirstCell < 0)
        FirstCell = index;
    // Cells are numbered from 0, so the word and the bit are a shift and a mask.
    const auto cell = static_cast<uint32_t>(index);
    Cells[cell / 64] |= 1ull << (cell % 64);
}

int32_t CellSpace::FirstSharedCell(const Placement& a, const Placement& b)
{
    for (int32_t word = 0; word < kMaskWords; ++word)
    {
        const uint64_t shared = a.Cells[word] & b.Cells[word];
        if (shared != 0)
            return word * 64 + std::countr_zero(shared);
    }
    return -1;
}

CellSpace::Placement* CellSpace::PlacementOf(const Entity* entity) const
{
    const int32_t index = entity->GetCollisionIndex();
    if (index < 0 || static_cast<uint32_t>(index) >= m_placementCapacity)
        return nullptr;
    return &m_placements[index];
}

void CellSpace::Clear()
{
    std::fill(std::begin(m_counts), std::end(m_counts), 0);
    m_blocksUsed = 0;
    m_anyIrregular = false;
}

Entity* CellSpace::GetCellEntity(int32_t index, uint32_t slot) const
{
    if (slot < kCellCapacity)
        return m_slots[index][slot].Body;
    int32_t block = m_firstBlocks[index];
    for (uint32_t skipped = kCellCapacity; slot - skipped >= kCellCapacity; skipped += kCellCapacity)
        block = m_blocks[block].Next;
    return m_blocks[block].Slots[(slot - kCellCapacity) % kCellCapacity].Body;
}

// Out of line: only a crowded cell comes here.
[[gnu::noinline]] CellSpace::Slot* CellSpace::NextSlot(int32_t index, uint32_t count)
{
    const uint32_t past = count - kCellCapacity;
    if (past % kCellCapacity != 0)
        return &m_blocks[m_lastBlocks[index]].Slots[past % kCellCapacity];
    if (m_blocksUsed >= m_blockCapacity)
    {
        if (!m_exhaustionLogged)
            Log(LOG_ERROR, "CellSpace: all %u overflow blocks are in use; entities beyond a full cell miss its "
                           "collisions\n", m_blockCapacity);
        m_exhaustionLogged = true;
        return nullptr;
    }
    const auto block = static_cast<int32_t>(m_blocksUsed++);
    m_blocks[block].Next = -1;
    if (past == 0)
        m_firstBlocks[index] = block;
    else
        m_blocks[m_lastBlocks[index]].Next = block;
    m_lastBlocks[index] = block;
    return &m_blocks[block].Slots[0];
}

// Inlined into insert, which runs for every entity of every frame.
[[gnu::always_inline]] inline ZIRK::Math::Vector2 CellSpace::HalfExtents(const Entity* entity)
{
    const ZIRK::Math::Vector2& multi = entity->SizeMulti;
    const float halfX = multi.X * entity->Size;
    const float halfY = multi.Y * entity->Size;
    if (entity->HasUnitSizeMulti())
        return ZIRK::Math::Vector2(halfX, halfY);
    const float rotation = entity->GetSpriteRotation();
    if (rotation == 0.0f)
        return ZIRK::Math::Vector2(halfX, halfY);
    const float c = std::cos(rotation * 0.017453292f);
    const float s = std::sin(rotation * 0.017453292f);
    return ZIRK::Math::Vector2(std::fabs(halfX * c) + std::fabs(halfY * s), std::fabs(halfY * c) + std::fabs(halfX * s));
}

[[gnu::always_inline]] inline void CellSpace::Store(Entity* entity, Placement* placement, int32_t index)
{
    uint32_t& count = m_counts[index];
    Slot* slot = count < kCellCapacity ? &m_slots[index][count] : NextSlot(index, count);
    if (slot == nullptr)
        return;
    *slot = Slot{entity, placement};
    ++count;
    if (placement != nullptr)
        placement->Add(index);
}

// The first column is at least 0 exactly when x1 / kCellSize is above -1, as conversion
// truncates toward zero, and the last below kColumns exactly when x2 / kCellSize is below
// kColumns; likewise the rows. Such bounds in order are finite and near the grid, so
// neither log fires and CellRange would give these very rows and columns, its clamp
// changing nothing. The cells are stored in increasing index, as the loops of
// InsertAnywhere store them.
[[gnu::always_inline]] inline bool CellSpace::InsertIntoFewCells(Entity* entity, float x1, float y1, float x2, float y2)
{
    const float left = x1 / kCellSize;
    const float right = x2 / kCellSize;
    const float top = y1 / kCellSize;
    const float bottom = y2 / kCellSize;
    if (!(x1 < x2 && y1 < y2 && left > -1.0f && top > -1.0f && right < kColumns && bottom < kRows))
        return false;
    const auto column1 = static_cast<int32_t>(left);
    const auto row1 = static_cast<int32_t>(top);
    // Ordered bounds give ordered cells, so the spans are never negative.
    const auto wide = static_cast<uint32_t>(static_cast<int32_t>(right) - column1);
    const auto tall = static_cast<uint32_t>(static_cast<int32_t>(bottom) - row1);
    if ((wide | tall) > 1)
        return false;
    Placement* placement = PlacementOf(entity);
    if (placement != nullptr)
        placement->Begin();
    const int32_t first = row1 * kColumns + column1;
    Store(entity, placement, first);
    if (wide != 0)
        Store(entity, placement, first + 1);
    if (tall == 0)
        return true;
    Store(entity, placement, first + kColumns);
    if (wide != 0)
        Store(entity, placement, first + kColumns + 1);
    return true;
}

void CellSpace::insert(Entity* entity)
{
    const ZIRK::Math::Vector2 half = HalfExtents(entity);
    const ZIRK::Math::Vector2& position = entity->Position;
    const float x1 = position.X - half.X;
    const float x2 = position.X + half.X;
    const float y1 = position.Y - half.Y;
    const float y2 = position.Y + half.Y;
    if (!InsertIntoFewCells(entity, x1, y1, x2, y2))
        InsertAnywhere(entity, half, x1, y1, x2, y2);
}

// Out of line, so that insert stays small around the common case.
[[gnu::noinline]] void CellSpace::InsertAnywhere(Entity* entity, const ZIRK::Math::Vector2& half, float x1, float y1,
                                                 float x2, float y2)
{
    const ZIRK::Math::Vector2& position = entity->Position;
    if (!(x1 < x2) || !(y1 < y2))
        Log(LOG_ASSERT, "Entity Teleport Detected! Type: %d, Variant: %d, Subtype: %d; Pos: %f, %f; Size: %f, %f",
            entity->Type, entity->Variant, entity->SubType, static_cast<double>(position.X),
            static_cast<double>(position.Y), static_cast<double>(half.X), static_cast<double>(half.Y));

    int32_t row1 = 0;
    int32_t row2 = 0;
    int32_t column1 = 0;
    int32_t column2 = 0;
    const bool rows = CellRange(y1, y2, row1, row2);
    if (rows && row1 > row2)
        Log(LOG_ASSERT, "CellSpace::insert: y1 > y2\n");
    const bool columns = CellRange(x1, x2, column1, column2);
    if (columns && column1 > column2)
        Log(LOG_ASSERT, "CellSpace::insert: x1 > x2\n");

    Placement* placement = PlacementOf(entity);
    if (placement != nullptr)
        placement->Begin();
    if (!rows || !columns)
        return;
    if (row1 >= 0 && row2 < kRows && column1 >= 0 && column2 < kColumns)
    {
        // Inside the grid the cells come in increasing index, as ForEachCellInRange gives them.
        for (int32_t row = row1; row <= row2; ++row)
        {
            for (int32_t column = column1; column <= column2; ++column)
                Store(entity, placement, row * kColumns + column);
        }
        return;
    }
    int32_t lastVisited = -1;
    ForEachCellInRange(row1, row2, column1, column2, [&](int32_t index) {
        // A cell visited out of order marks the placement even when that cell drops it.
        if (placement != nullptr && index <= lastVisited)
        {
            placement->Irregular = true;
            m_anyIrregular = true;
        }
        lastVisited = index;
        Store(entity, placement, index);
    });
}

// Each pair meets in every cell that stores both, first in the lowest such cell; it goes
// to the narrow phase there and nowhere else. Entities without a placement (no collision
// index this frame) are never handed over.
bool CellSpace::IsFirstMeeting(const Entity* a, const Placement* placementA, const Entity* b,
                               const Placement* placementB, int32_t cell) const
{
    if (placementA == nullptr || placementB == nullptr)
        return false;
    if (placementA->Irregular || placementB->Irregular)
        return m_owner->GetCollisionPairs().Claim(a->GetCollisionIndex(), b->GetCollisionIndex());
    return placementA->FirstCell == cell || placementB->FirstCell == cell ||
           FirstSharedCell(*placementA, *placementB) == cell;
}

bool CellSpace::Meet(const Cell& mine, const Shapes& myShapes, uint32_t i, const Cell& theirs,
                     const Shapes& theirShapes, uint32_t j, int32_t cell) const
{
    Entity* a = mine.Slots[i].Body;
    Entity* b = theirs.Slots[j].Body;
    if (a == b || !IsFirstMeeting(a, mine.Slots[i].Placed, b, theirs.Slots[j].Placed, cell))
        return false;
    if (myShapes.CirclesMiss(i, theirShapes, j))
        return false;
    Entity::Collide(a, b);
    return true;
}

void CellSpace::HandOver(Entity* a, const Placement* placementA, Entity* b, const Placement* placementB,
                         int32_t cell) const
{
    if (!CirclesApart(a, b) && a != b && IsFirstMeeting(a, placementA, b, placementB, cell))
        Entity::Collide(a, b);
}

void CellSpace::HandOverRest(const Cell& mine, uint32_t i, const Cell& theirs, uint32_t first, int32_t cell) const
{
    for (uint32_t j = first; j < theirs.Count; ++j)
        HandOver(mine.Slots[i].Body, mine.Slots[i].Placed, theirs.Slots[j].Body, theirs.Slots[j].Placed, cell);
}

void CellSpace::collide(const CellSpace& other)
{
    for (int32_t index = 0; index < kCellCount; ++index)
    {
        if (m_counts[index] == 0 || other.m_counts[index] == 0)
            continue;
        ForEachRun(index, [&](const Cell& mine) {
            other.ForEachRun(index,
                             [&](const Cell& theirs) { CollideRuns(mine, theirs, index, other.m_anyIrregular); });
        });
    }
}

// Pairs go to the narrow phase in the order of their slots, as if each were tested in
// turn. Once a narrow phase ran, its handlers may have moved anything, so the shapes are
// read again; in a row that meets twice (a crowd) the rest of the row reads the entities
// themselves instead, and the shapes are read again for the next rows.
void CellSpace::CollideRuns(const Cell& mine, const Cell& theirs, int32_t index, bool theirIrregular) const
{
    Shapes mineShapes;
    Shapes theirShapes;
    mineShapes.Begin(mine, m_anyIrregular);
    theirShapes.Begin(theirs, theirIrregular);
    for (uint32_t i = 0; i < mine.Count; ++i)
    {
        uint64_t candidates = mineShapes.Candidates(i, theirShapes, 0, theirs.Count);
        bool met = false;
        while (candidates != 0)
        {
            const uint32_t j = static_cast<uint32_t>(std::countr_zero(candidates));
            candidates &= candidates - 1;
            if (!Meet(mine, mineShapes, i, theirs, theirShapes, j, index))
                continue;
            if (met)
            {
                HandOverRest(mine, i, theirs, j + 1, index);
                mineShapes.Gather(mine, i + 1);
                theirShapes.Gather(theirs, 0);
                break;
            }
            met = true;
            mineShapes.Gather(mine, i);
            theirShapes.Gather(theirs, 0);
            candidates = mineShapes.Candidates(i, theirShapes, (j + 1) / kLanes, theirs.Count) & SlotsAfter(j);
        }
    }
}

void CellSpace::PrefetchNextCell(int32_t index, uint32_t least) const
{
    for (int32_t next = index + 1; next < kCellCount; ++next)
    {
        if (m_counts[next] < least)
            continue;
        for (uint32_t slot = 0; slot < std::min(m_counts[next], kCellCapacity); ++slot)
            __builtin_prefetch(&m_slots[next][slot].Body->Position);
        return;
    }
}

// Within a crowded cell each run meets itself, then every run after it.
void CellSpace::CollideSelf()
{
    for (int32_t index = 0; index < kCellCount; ++index)
    {
        if (m_counts[index] < 2)
            continue;
        PrefetchNextCell(index, 2);
        ForEachRun(index, [&](const Cell& first) {
            CollideRun(first, index);
            bool after = false;
            ForEachRun(index, [&](const Cell& second) {
                if (after)
                    CollideRuns(first, second, index, m_anyIrregular);
                after = after || second.Slots == first.Slots;
            });
        });
    }
}

void CellSpace::CollideRun(const Cell& cell, int32_t index) const
{
    Shapes shapes;
    shapes.Begin(cell, m_anyIrregular);
    for (uint32_t i = 0; i < cell.Count; ++i)
    {
        uint64_t candidates = shapes.Candidates(i, shapes, (i + 1) / kLanes, cell.Count) & SlotsAfter(i);
        bool met = false;
        while (candidates != 0)
        {
            const uint32_t j = static_cast<uint32_t>(std::countr_zero(candidates));
            candidates &= candidates - 1;
            if (!Meet(cell, shapes, i, cell, shapes, j, index))
                continue;
            if (met)
            {
                HandOverRest(cell, i, cell, j + 1, index);
                shapes.Gather(cell, i + 1);
                break;
            }
            met = true;
            shapes.Gather(cell, i);
            candidates = shapes.Candidates(i, shapes, (j + 1) / kLanes, cell.Count) & SlotsAfter(j);
        }
    }
}

void CellSpace::CollideEntity(Entity* entity)
{
    const float halfX = entity->SizeMulti.X * entity->Size;
    const float halfY = entity->SizeMulti.Y * entity->Size;
    const ZIRK::Math::Vector2& position = entity->Position;
    const float x1 = position.X - halfX;
    const float y1 = position.Y - halfY;
    const float x2 = position.X + halfX;
    const float y2 = position.Y + halfY;
    // The entity is in no cell of this space: its placement is the cells its box visits.
    Placement visited;
    visited.Begin();
    int32_t lastVisited = -1;
    ForEachCell(x1, y1, x2, y2, [&](int32_t index) {
        if (index <= lastVisited)
            visited.Irregular = true;
        lastVisited = index;
        visited.Add(index);
    });
    const Placement* placement = PlacementOf(entity) != nullptr ? &visited : nullptr;
    ForEachCell(x1, y1, x2, y2, [&](int32_t index) {
        ForEachRun(index, [&](const Cell& cell) {
            for (uint32_t i = 0; i < cell.Count; ++i)
                HandOver(cell.Slots[i].Body, cell.Slots[i].Placed, entity, placement, index);
        });
    });
}
