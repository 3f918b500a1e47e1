/*
 * Steers a flying familiar by a small state machine held in State, TargetPosition and
 * FireCooldown. With a zero target it gathers the room's secrets, picks one at random and flies
 * there until the cooldown ends, which zeroes the target and starts a new search. If the search
 * finds nothing it switches to wandering, where random spots follow one another on shorter timers.
 */
#include <algorithm>
#include <cmath>

#include "Math/Angles.h"
#include "Math/Random.h"
#include "core/ids/SpecialFamiliarIds.h"
#include "entity/NPCAI_Pathfinder.h"
#include "entity/RoomServices.h"
#include "familiars/Entity_Familiar.h"
#include "familiars/FamiliarVariantTable.h"
#include "grid/GridEntity_Door.h"
#include "grid/GridEntity_Rock.h"
#include "roomgrid/GridEntityType.h"
#include "roomgrid/RoomGrid.h"

// The secret seeker: it flies to the room's hidden doors, its dungeon rock and its whole tinted
// rock, and wanders between random spots when there is nothing left to find.
using ZIRK::Math::Vector2;

namespace {

constexpr float kPi = 3.14159265f;
constexpr int32_t kSeekerTimerFrames = 150;
// States 0 and 1 both mean flying to a secret: 1 when it was the sole candidate, 0 when it was
// drawn from several.
constexpr int32_t kWanderState = 2;

// A tinted rock still untouched on the cell, the secret seeker's mark; a cracked or broken one
// has given its secret away.
bool IsUnbrokenTintedRock(int32_t cell)
{
    // An index outside the grid simply means no rock, so the caller can pass the room's answer on
    // unchecked.
    if (cell < 0 || cell >= NPCAI_Pathfinder::kMaxCells)
        return false;
    const GridEntity* rock = ActiveRoom().GridEntityInCell(cell);
    if (rock == nullptr)
        return false;
    const GridEntityType kind = rock->GetType();
    return (kind == GridEntityType::RockTinted || kind == GridEntityType::RockSuperSpecial) &&
           rock->GetState() == GridEntity_Rock::kStateIntact;
}

// A door already standing open (state 2) has no secret left to find behind it.
bool IsDoorOpen(int32_t cell)
{
    // The cast yields null for an empty cell or for anything that is not a door, and both count as
    // not open.
    const auto* door = dynamic_cast<const GridEntity_Door*>(ActiveRoom().GridEntityInCell(cell));
    return door != nullptr && door->IsOpen();
}

void SecretSeeker(Entity_Familiar& familiar)
{
    familiar.UpdateSecretSeeker();
}

[[maybe_unused]] const bool kRegistered = FamiliarVariantTable::Register(FamiliarSecretSeeker, &SecretSeeker);

} // namespace

void Entity_Familiar::UpdateSecretSeeker()
{
    const RoomGrid* grid = ActiveRoom().CurrentGrid();
    if (grid == nullptr)
        return;
    // The zero vector stands for having no target. State 2 fails this test, so a wanderer is not
    // sent searching again from here.
    if (TargetPosition == Vector2() && State < kWanderState)
    {
        // Room for each door slot plus the two rocks, which is the most the code below can add, so
        // the appends need no bounds check.
        Vector2 candidates[RoomGrid::kDoorSlotCount + 2];
        int32_t count = 0;
        for (int32_t slot = 0; slot < RoomGrid::kDoorSlotCount; ++slot)
        {
            if (!ActiveRoom().RoomHasDoor(slot))
                continue;
            const int32_t cell =
                RoomGrid::GetDoorGridIndex(slot, grid->GetWidth(), grid->GetHeight(), grid->GetShape());
            if (!IsDoorOpen(cell) && (ActiveRoom().IsDoorToRoomType(cell, SeekerSecretRoom) ||
                                      ActiveRoom().IsDoorToRoomType(cell, SeekerSuperSecretRoom)))
                candidates[count++] = grid->GetGridPosition(cell);
        }
        const int32_t rock = ActiveRoom().DungeonRockIdx();
        if (rock >= 0)
            candidates[count++] = grid->GetGridPosition(rock);
        const int32_t tinted = ActiveRoom().TintedRockIdx();
        if (IsUnbrokenTintedRock(tinted))
            candidates[count++] = grid->GetGridPosition(tinted);
        if (count == 0)
        {
            State = kWanderState;
            TargetPosition = grid->GetRandomPosition(0.0f);
        }
        else
        {
            TargetPosition = candidates[Random() % static_cast<uint32_t>(count)];
            State = count == 1 ? 1 : 0;
        }
        FireCooldown = kSeekerTimerFrames;
    }
    const Vector2 toTarget = TargetPosition - Position;
    if (State == kWanderState)
    {
        if (Velocity.LengthSquared() >= 1.0f)
        {
            const float t = RandomFloat() * 0.2f + 0.1f;
            // At speed 1 or more the push turns 10 to 30 percent of the way from the present
            // heading to the target. Heading 0 with the target at 90 and t at 0.2 pushes along 18
            // degrees, which gives a curved path.
            const float heading = LerpAngle(Velocity.GetAngleDegrees(), toTarget.GetAngleDegrees(), t) * kPi / 180.0f;
            Velocity += Vector2(std::cos(heading), std::sin(heading)) * std::min(0.5f, toTarget.Length());
        }
        else
            Velocity += toTarget.Normalized() * 0.5f;
        Friction *= 0.8f;
        if (--FireCooldown <= 0)
        {
            TargetPosition = grid->GetRandomPosition(0.0f);
            // Gives 30, 60 or 90 frames until the next random spot.
            FireCooldown = static_cast<int32_t>(Random() % 3 + 1) * 30;
        }
        return;
    }
    // Within one unit the push is the remaining offset itself, so it shrinks to nothing at the
    // target instead of overshooting by a full unit.
    Velocity += toTarget.LengthSquared() <= 1.0f ? toTarget : toTarget.Normalized();
    Friction *= 0.8f;
    if (--FireCooldown <= 0)
        TargetPosition = Vector2();
}
