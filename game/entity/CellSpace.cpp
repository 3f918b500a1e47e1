#include "entity/CellSpace.h"

#include <bit>
#include <cmath>
#include <iterator>

#include "System/Log.h"
#include "entity/EntityList.h"

namespace {

// Positions beyond this are far outside any room; clamping keeps the cell arithmetic exact.
constexpr float kFarOutside = 1.0e6f;

// The circle test's own first rejection, taken before the call: most candidates of a
// cell are apart, and the test would change nothing for them. Written without branches:
// whether a candidate is near is a coin toss the predictor keeps losing.
[[gnu::always_inline]] inline bool CirclesApart(const Entity* a, const Entity* b)
{
    // 1.0f has one bit pattern, so comparing the bits is the float comparison with 1.
    constexpr uint64_t kUnit = std::bit_cast<uint64_t>(ZIRK::Math::Vector2(1.0f, 1.0f));
    const bool circles = (std::bit_cast<uint64_t>(a->SizeMulti) == kUnit) & (std::bit_cast<uint64_t>(b->SizeMulti) == kUnit);
    const float reach = a->Size + b->Size;
    const bool nearX = std::fabs(b->Position.X - a->Position.X) <= reach;
    const bool nearY = std::fabs(b->Position.Y - a->Position.Y) <= reach;
    return circles & !(nearX & nearY);
}

} // namespace

CellSpace::CellSpace(EntityList* owner, uint32_t indexCapacity)
    : m_owner(owner)
    , m_placements(new Placement[indexCapacity])
    , m_placementCapacity(indexCapacity)
{
}

void CellSpace::Placement::Begin()
{
    std::fill(std::begin(Cells), std::end(Cells), 0);
    FirstCell = -1;
    Irregular = false;
}

void CellSpace::Placement::Add(int32_t index)
{
    if (FirstCell < 0)
        FirstCell = index;
    Cells[index / 64] |= 1ull << (index % 64);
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

[[gnu::always_inline]] inline const CellSpace::Placement* CellSpace::PlacementOf(const Entity* entity) const
{
    const int32_t index = entity->GetCollisionIndex();
    if (index < 0 || static_cast<uint32_t>(index) >= m_placementCapacity)
        return nullptr;
    return &m_placements[index];
}

void CellSpace::Clear()
{
    for (Cell& cell : m_cells)
        cell.Count = 0;
}

bool CellSpace::CellRange(float low, float high, int32_t& first, int32_t& last)
{
    if (!std::isfinite(low) || !std::isfinite(high))
        return false;
    first = static_cast<int32_t>(std::trunc(std::clamp(low, -kFarOutside, kFarOutside) / kCellSize));
    last = static_cast<int32_t>(std::trunc(std::clamp(high, -kFarOutside, kFarOutside) / kCellSize));
    return true;
}

void CellSpace::insert(Entity* entity)
{
    const ZIRK::Math::Vector2& multi = entity->SizeMulti;
    float halfX = multi.X * entity->Size;
    float halfY = multi.Y * entity->Size;
    const float rotation = entity->GetSpriteRotation();
    if ((multi.X != 1.0f || multi.Y != 1.0f) && rotation != 0.0f)
    {
        const float c = std::cos(rotation * 0.017453292f);
        const float s = std::sin(rotation * 0.017453292f);
        const float rotatedX = std::fabs(halfX * c) + std::fabs(halfY * s);
        const float rotatedY = std::fabs(halfY * c) + std::fabs(halfX * s);
        halfX = rotatedX;
        halfY = rotatedY;
    }
    const ZIRK::Math::Vector2& position = entity->Position;
    const float x1 = position.X - halfX;
    const float x2 = position.X + halfX;
    const float y1 = position.Y - halfY;
    const float y2 = position.Y + halfY;
    if (!(x1 < x2) || !(y1 < y2))
        Log(LOG_ASSERT, "Entity Teleport Detected! Type: %d, Variant: %d, Subtype: %d; Pos: %f, %f; Size: %f, %f",
            entity->Type, entity->Variant, entity->SubType, static_cast<double>(position.X),
            static_cast<double>(position.Y), static_cast<double>(halfX), static_cast<double>(halfY));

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

    Placement* placement = const_cast<Placement*>(PlacementOf(entity));
    if (placement != nullptr)
        placement->Begin();
    if (!rows || !columns)
        return;
    int32_t lastVisited = -1;
    ForEachCellInRange(row1, row2, column1, column2, [&](int32_t index) {
        // A cell visited out of order marks the placement even when that cell is full.
        if (placement != nullptr && index <= lastVisited)
            placement->Irregular = true;
        lastVisited = index;
        Cell& cell = m_cells[index];
        if (cell.Count >= kCellCapacity)
            return;
        cell.Entities[cell.Count++] = entity;
        if (placement != nullptr)
            placement->Add(index);
    });
}

// Each pair meets in every cell that stores both, first in the lowest such cell; it goes
// to the narrow phase there and nowhere else. Entities without a placement (no collision
// index this frame) are never handed over.
// Inlined into the cell loops: it runs for every candidate pair.
template <class PlacementOfB>
[[gnu::always_inline]] inline void CellSpace::HandOver(Entity* a, const Placement* placementA, Entity* b,
                                                       PlacementOfB placementOfB, int32_t cell) const
{
    if (CirclesApart(a, b) || a == b || placementA == nullptr)
        return;
    const Placement* placementB = placementOfB();
    if (placementB == nullptr)
        return;
    if (placementA->Irregular || placementB->Irregular)
    {
        if (!m_owner->GetCollisionPairs().Claim(a->GetCollisionIndex(), b->GetCollisionIndex()))
            return;
    }
    else if (placementA->FirstCell != cell && placementB->FirstCell != cell &&
             FirstSharedCell(*placementA, *placementB) != cell)
        return;
    Entity::Collide(a, b);
}

void CellSpace::collide(const CellSpace& other)
{
    for (int32_t index = 0; index < kCellCount; ++index)
    {
        const Cell& mine = m_cells[index];
        const Cell& theirs = other.m_cells[index];
        for (uint32_t i = 0; i < mine.Count; ++i)
        {
            Entity* a = mine.Entities[i];
            const Placement* placementA = PlacementOf(a);
            for (uint32_t j = 0; j < theirs.Count; ++j)
            {
                Entity* b = theirs.Entities[j];
                HandOver(a, placementA, b, [&] { return other.PlacementOf(b); }, index);
            }
        }
    }
}

void CellSpace::CollideSelf()
{
    for (int32_t index = 0; index < kCellCount; ++index)
    {
        const Cell& cell = m_cells[index];
        for (uint32_t i = 0; i < cell.Count; ++i)
        {
            Entity* a = cell.Entities[i];
            const Placement* placementA = PlacementOf(a);
            for (uint32_t j = i + 1; j < cell.Count; ++j)
            {
                Entity* b = cell.Entities[j];
                HandOver(a, placementA, b, [&] { return PlacementOf(b); }, index);
            }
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
        const Cell& cell = m_cells[index];
        for (uint32_t i = 0; i < cell.Count; ++i)
            HandOver(cell.Entities[i], PlacementOf(cell.Entities[i]), entity, [&] { return placement; }, index);
    });
}
