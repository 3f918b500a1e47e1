/*
 * Finds positions in the room and carries out changes to its grid cells. The pickup search tries
 * points around a wanted position, snaps them to cells, and checks them against the grid, its path
 * values and the entities nearby. Removing a grid entity takes two steps: RemoveGridEntity changes
 * the path value and marks the cell, and the entity itself stays until DeletePendingGridEntities
 * goes through the marks. Damage, destruction and bridges act on the grid entity directly and
 * report whether it worked.
 */
#include <algorithm>
#include <cmath>

#include "Math/RNG.h"
#include "Math/Random.h"
#include "core/ids/EntityTypeIds.h"
#include "entity/Entity.h"
#include "grid/GridEntity.h"
#include "grid/GridEntity_Pit.h"
#include "level/RoomDescriptor.h"
#include "room/Room.h"

using ZIRK::Math::Vector2;

namespace {

// Every pickup search draws the same angles, so a drop lands where it landed before.
constexpr uint32_t kPickupSearchSeed = 0x441C1DFDu;
constexpr uint32_t kPickupSearchShiftIdx = 3;
constexpr int kPickupSearchTries = 100;
constexpr float kPickupSearchStepLimit = 500.0f;
constexpr float kPickupSearchStepGrowth = 5.0f;
// Cells marked this high (monsters claim 900) take no pickup.
constexpr int kPickupMarkedPath = 600;
constexpr float kPickupSpacing = 20.0f;
constexpr float kPickupFallbackMargin = 20.0f;

bool IsPickupLikeType(int32_t type)
{
    return type == EntBomb || type == EntPickup || type == EntSlot;
}

bool IsActiveType(int32_t type)
{
    return type == EntPlayer || (type >= EntNpcFirst && type <= EntNpcLast);
}

bool TakesNoPickup(GridEntityType type)
{
    return type == GridEntityType::TrapDoor || type == GridEntityType::Stairs || type == GridEntityType::PressurePlate;
}

} // namespace

// A remembered index of -1 means that the last try found no usable cell. It also makes the
// search's first pass fail, before any candidate has been made.
bool Room::IsPickupCandidate(const Vector2& candidate, int rememberedIndex) const
{
    const int index = GetGridIndex(candidate);
    return index >= 0 && m_grid.IsFreeCell(index) && !TakesNoPickup(m_grid.GetGridEntityType(index)) &&
           rememberedIndex >= 0 && GetGridPath(rememberedIndex) < kPickupMarkedPath;
}

// Bombs, pickups and slots closer than 20 units block a spot; players and monsters do so only on
// request.
bool Room::IsNearPickupOrActive(const Vector2& centre, bool avoidActiveEntities) const
{
    for (Entity* entity : m_entityList.GetRoomList())
    {
        const bool counts = IsPickupLikeType(entity->Type) || (avoidActiveEntities && IsActiveType(entity->Type));
        if (counts && entity->Position.Distance(centre) < kPickupSpacing)
            return true;
    }
    return false;
}

Vector2 Room::FindFreePickupSpawnPosition(const Vector2& position, float initialStep, bool avoidActiveEntities) const
{
    RNG rng;
    rng.SetSeed(kPickupSearchSeed, kPickupSearchShiftIdx);
    int tries = kPickupSearchTries;
    int remembered = -1;
    Vector2 candidate;
    float step = initialStep;
    while (true)
    {
        // Tests the candidate made by the previous pass. It is taken only while tries are left, so
        // the one made on the last try gives way to the fallback.
        if (IsPickupCandidate(candidate, remembered) && tries > 0)
            return candidate;
        if (tries <= 0)
            break;
        --tries;
        // The radius grows by 5 per try and starts over once past 500. From an initial step of 40
        // it runs 45, 50 and so on up to 505, and then 5.
        step = (step > kPickupSearchStepLimit ? 0.0f : step) + kPickupSearchStepGrowth;
        candidate = position + Vector2::FromAngle(rng.RandomFloat() * 360.0f) * step;
        // A point that the clamp would move lies outside the room. The try is spent all the same,
        // so the loop ends even when no point fits.
        if (ClampPosition(candidate, 0, 0, 0, 0) != candidate)
            continue;
        remembered = GetGridIndex(candidate);
        if (remembered == -1 || GetGridPath(remembered) >= kPickupMarkedPath)
            continue;
        // Snapped to the cell before the spacing test, because the cell's position is what gets
        // returned.
        candidate = GetGridPosition(remembered);
        if (IsNearPickupOrActive(candidate, avoidActiveEntities))
            remembered = -1;
    }
    // The fallback does not ask whether its cell is free, so callers always get a position but may
    // find something already there.
    const Vector2 inside = ClampPosition(position, kPickupFallbackMargin, kPickupFallbackMargin,
                                         kPickupFallbackMargin, kPickupFallbackMargin);
    return GetGridPosition(GetGridIndex(inside));
}

// The search's angles are fixed, so the variety comes from the random first radius. A room 520
// wide and 280 high with a roll of 0.5 starts from 260, and its first try lies 265 from the
// centre.
Vector2 Room::GetRandomSpawnPosition() const
{
    const Vector2 topLeft = GetTopLeftPos();
    const Vector2 bottomRight = GetBottomRightPos();
    const Vector2 centre = (topLeft + bottomRight) * 0.5f;
    const float extent = std::max(bottomRight.X - topLeft.X, bottomRight.Y - topLeft.Y);
    return FindFreePickupSpawnPosition(centre, extent * RandomFloat(), false);
}

Vector2 Room::GetDoorSlotPosition(int slot) const
{
    if (slot < 0 || slot >= kDoorSlots)
        return Vector2();
    return GetGridPosition(RoomGrid::GetDoorGridIndex(slot, GetGridWidth(), GetGridHeight(), m_grid.GetShape()));
}

// Asks the layout whether the slot can have a door. The doors that Init builds follow the
// descriptor's AllowedDoors instead.
bool Room::IsDoorSlotAllowed(int slot) const
{
    return m_descriptor != nullptr && m_descriptor->Data != nullptr && m_descriptor->Data->HasDoor(slot);
}

bool Room::DamageGrid(int index, int32_t damage)
{
    GridEntity* entity = GetGridEntity(index);
    return entity != nullptr && entity->Hurt(damage);
}

bool Room::DestroyGrid(int index, bool immediate)
{
    GridEntity* entity = GetGridEntity(index);
    return entity != nullptr && entity->Destroy(immediate);
}

// The path value changes at once while the entity remains in its cell, so until the pending
// removals run a lookup by index still finds it.
void Room::RemoveGridEntity(int index, int pathValue, bool keepDecoration)
{
    const GridEntity* entity = GetGridEntity(index);
    if (entity == nullptr || (keepDecoration && entity->GetType() == GridEntityType::Decoration))
        return;
    SetGridPath(index, pathValue);
    m_pendingGridRemovals.set(static_cast<size_t>(index));
}

void Room::DeletePendingGridEntities()
{
    if (m_pendingGridRemovals.none())
        return;
    for (int index = 0; index < kMaxGridSize; ++index)
    {
        if (m_pendingGridRemovals.test(static_cast<size_t>(index)))
            DeleteGridEntity(index);
    }
    // The marks are dropped after the whole pass, so a cell is not deleted again on the next call.
    m_pendingGridRemovals.reset();
}

// Refuses a pit that has pit neighbours on both axes. In a grid 15 wide, cell 32 looks at 31 and
// 33 beside it and at 17 and 47 above and below: pits at 31 and 33 allow a bridge, pits at 31 and
// 47 do not, and a lone pit can be bridged.
bool Room::TryMakeBridge(GridEntity* pit)
{
    if (pit == nullptr || pit->GetType() != GridEntityType::Pit)
        return false;
    const int index = pit->GetGridIndex();
    // The range test is needed because a pit in the first or last row asks for cells outside the
    // grid.
    auto isPit = [this](int cell) {
        return cell >= 0 && cell < kMaxGridSize && m_grid.GetGridEntityType(cell) == GridEntityType::Pit;
    };
    const int width = GetGridWidth();
    const bool besidePit = isPit(index + 1) || isPit(index - 1);
    const bool abovePit = isPit(index + width) || isPit(index - width);
    if (besidePit && abovePit)
        return false;
    // A grid entity retyped to a pit (by a mod) is no pit class and cannot carry a bridge.
    auto* open = dynamic_cast<GridEntity_Pit*>(pit);
    if (open == nullptr)
        return false;
    open->MakeBridge();
    return true;
}
