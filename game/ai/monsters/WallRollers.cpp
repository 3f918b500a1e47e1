// Wall rollers: they roll from cell to cell keeping the walls and obstacles on their right, and
// never chase the player. The spiked kind only rolls, and only hurts, until the plates are pressed.
#include <cmath>

#include "Math/Random.h"
#include "ai/CharacterHelpers.h"
#include "ai/monsters/MonsterRoutines.h"
#include "core/ids/EffectIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/MonsterIds.h"
#include "core/ids/SoundIds.h"
#include "entity/EntityList.h"
#include "entity/EntityPartition.h"
#include "entity/Entity_NPC.h"
#include "entity/NpcRoutineTable.h"
#include "entity/RoomServices.h"
#include "roomgrid/RoomGrid.h"

using ZIRK::Math::Vector2;
using namespace CharacterHelpers;

namespace {

// Moves two kinds of roller from cell to cell by a right-hand wall-following rule, all through
// AI_Type40. I1 holds the heading and TargetPosition the centre of the next cell, with a zero
// vector meaning that no cell is chosen. While there is none, ChooseNextCell probes the
// neighbouring cells and either turns by a quarter or sets a goal; RollToCell then pushes towards
// it and clears it on arrival or when stuck. A spiked roller is no longer steered once the
// pressure plates are triggered.
constexpr int32_t kStateRoll = 4;
constexpr float kCell = 40.0f;
constexpr int32_t kHarmlessFrames = 30;
constexpr float kArrived = 10.0f;
// Seconds without progress before the roller gives its cell up.
constexpr float kStuckSeconds = 0.25f;
constexpr float kFireplaceReach = 80.0f;
constexpr int32_t kMaxFireplaces = 16;

// Headings indexed by I1: down, right, up, left.
const Vector2 kHeadings[4] = {{0.0f, 1.0f}, {1.0f, 0.0f}, {0.0f, -1.0f}, {-1.0f, 0.0f}};

// The cells of the fire places near the roller, found once a frame; they block as walls do.
struct Fireplaces
{
    // Entries from Count upwards are unused. FindFireplaces stops adding at the capacity, so fire
    // places beyond the sixteenth do not block.
    int32_t Cells[kMaxFireplaces] = {};
    int32_t Count = 0;

    bool Holds(int32_t cell) const
    {
        for (int32_t i = 0; i < Count; ++i)
        {
            if (Cells[i] == cell)
                return true;
        }
        return false;
    }
};

Fireplaces FindFireplaces(const Entity_NPC& npc)
{
    Fireplaces found;
    EntityList* list = ActiveRoom().RoomEntities();
    if (list == nullptr)
        return found;
    // The reach is two cells, which covers the probes in ChooseNextCell: the farthest is diagonal,
    // about 57 units away.
    for (Entity* entity : list->QueryRadius(npc.Position, kFireplaceReach, static_cast<uint32_t>(EntityPartition::BombOrEnemy)))
    {
        if (entity->Type == NpcFireplace && found.Count < kMaxFireplaces)
            found.Cells[found.Count++] = CellAt(entity->Position);
    }
    return found;
}

bool IsActive(const Entity_NPC& npc)
{
    return npc.Type != NpcSpikedRoller || !ActiveRoom().RoomPressurePlatesTriggered();
}

bool IsBlocked(const Vector2& position, const Fireplaces& fires)
{
    const int32_t cell = CellAt(position);
    // A negative cell is not looked up among the fires; there the collision value alone decides.
    return CollisionAt(position) != 0 || (cell >= 0 && fires.Holds(cell));
}

void SetUp(Entity_NPC& npc)
{
    // -1 means no heading yet, which makes AI_Type40 call ChooseFirstHeading.
    npc.I1 = -1;
    npc.I2 = 0;
    npc.TargetPosition = Vector2();
    npc.GetSprite().FlipX = true;
    npc.State = kStateRoll;
    if (npc.Type == NpcSpikedRoller)
    {
        npc.AddEntityFlags(EntityFlag::StatusImmune);
        npc.ClearEntityFlags(EntityFlag::Appearing);
        npc.SetInvincible(true);
        npc.SplatColor = ColorMod();
        npc.SplatColor.SetColorize(1.0f, 1.0f, 1.0f, 1.0f);
        // The subtype fixes the first heading: 1 gives index 3, left; 2 gives up; 3 gives right; 4
        // and above give 0, down.
        if (npc.SubType != 0)
            npc.I1 = 4 - std::min(npc.SubType, 4);
    }
    npc.V1 = Vector2();
}

void Animate(Entity_NPC& npc)
{
    if (npc.Type != NpcSpikedRoller)
    {
        npc.GetSprite().Play("Roll", false);
        return;
    }
    const int32_t age = npc.GetFrameCount();
    const bool plates = ActiveRoom().RoomPressurePlatesTriggered();
    if (age < kHarmlessFrames || plates)
    {
        npc.GetSprite().Play("No-Spikes", false);
        npc.CollisionDamage = 0.0f;
        return;
    }
    npc.GetSprite().Play("Spikes", false);
    // The damage is put back on this one frame, from the config, or as 0 if there is none. Later
    // frames with spikes leave the value alone.
    if (age == kHarmlessFrames)
    {
        npc.PlaySound(SoundThud, 1.5f, 2, false, 1.0f);
        npc.CollisionDamage = npc.GetConfig() != nullptr ? npc.GetConfig()->CollisionDamage : 0.0f;
    }
}

// Faces the first blocked side, in the order down, right, up, left. ChooseNextCell then finds the
// way ahead shut and turns left, which puts that wall on the right: facing down into a wall
// becomes heading right with the wall below. With nothing around, the heading is random.
void ChooseFirstHeading(Entity_NPC& npc, const Fireplaces& fires)
{
    for (int32_t heading = 0; heading < 4; ++heading)
    {
        if (IsBlocked(npc.Position + kHeadings[heading] * kCell, fires))
        {
            npc.I1 = heading;
            return;
        }
    }
    npc.I1 = static_cast<int32_t>(Random() & 3);
}

void ChooseNextCell(Entity_NPC& npc, const Fireplaces& fires)
{
    const Vector2 h = kHeadings[npc.I1];
    const Vector2 right = npc.Position + Vector2(-h.Y, h.X) * kCell;
    // The cell diagonally behind on the right: heading right, (1, 0), it is (-1, 1), to the left
    // and below.
    const Vector2 behindRight = npc.Position + Vector2(-(h.X + h.Y), h.X - h.Y) * kCell;
    // A wall behind on the right with an open cell beside it means the roller has just passed an
    // outer corner, so it turns right to stay with the wall. I2 bars a second right turn until a
    // cell has been entered as the goal; otherwise the corner could turn it straight back.
    if (IsBlocked(behindRight, fires) && !IsBlocked(right, fires) && npc.I2 == 0)
    {
        --npc.I1;
        npc.I2 = 1;
    }
    else
    {
        const Vector2 ahead = npc.Position + h * kCell;
        const int32_t cell = CellAt(ahead);
        if ((cell >= 0 && fires.Holds(cell)) || CollisionAt(ahead) != 0)
        {
            // A left turn, such as right to up. One quarter is made per call and no goal is set,
            // so a dead end takes several calls.
            ++npc.I1;
        }
        else
        {
            npc.TargetPosition = CellCentre(cell, ahead);
            npc.I2 = 0;
        }
    }
    // Wraps both ways: -1 becomes 3 and 4 becomes 0.
    npc.I1 = (npc.I1 + 4) % 4;
}

void RollToCell(Entity_NPC& npc)
{
    const Vector2 d = npc.Position - npc.TargetPosition;
    const float length = d.Length();
    // Besides ending the trip, this keeps length at 10 or more for the division below.
    if (length < kArrived)
    {
        npc.TargetPosition = Vector2();
        return;
    }
    // V1.X remembers the distance at the last real progress and V1.Y the seconds since. With
    // changes under 2 units, the eighth addition of 1/30 passes 0.25 and the goal is dropped, so
    // the next active call probes again.
    if (std::fabs(length - npc.V1.X) >= 2.0f)
    {
        npc.V1 = Vector2(length, 0.0f);
    }
    else
    {
        npc.V1.Y += 1.0f / 30.0f;
        if (npc.V1.Y >= kStuckSeconds)
            npc.TargetPosition = Vector2();
    }
    const float push = npc.Type == NpcWallRoller && npc.Variant == RollerQuick ? 3.3f : 3.0f;
    // The push grows as Friction shrinks, and a Friction of zero skips it because of the division.
    if (npc.Friction != 0.0f)
        npc.Velocity = npc.Velocity - d * (push / length) / npc.Friction;
    if (npc.TargetPosition == Vector2())
        return;
    // Steers the lesser axis back to the cell's centre line. With the goal 5 lower and no vertical
    // speed, the new vertical speed is 2.
    if (std::fabs(d.Y) <= std::fabs(d.X))
        npc.Velocity.Y = 0.4f * (npc.TargetPosition.Y - npc.Position.Y) + 0.6f * npc.Velocity.Y;
    else
        npc.Velocity.X = 0.4f * (npc.TargetPosition.X - npc.Position.X) + 0.6f * npc.Velocity.X;
}

void LeaveTrail(Entity_NPC& npc)
{
    const bool quick = npc.Variant == RollerQuick;
    if (!npc.IsFrame(quick ? 2 : 5, npc.Index))
        return;
    if (!quick)
    {
        npc.MakeSplat(0.7f * RandomFloat());
        return;
    }
    if (Entity* splash = Spawn(EntEffect, EffectSplash, npc.Position, Vector2(), &npc))
    {
        splash->GetSprite().Scale = Vector2(0.1f, 0.1f);
        splash->SetTimeout(20);
    }
}

} // namespace

void AI_Type40(Entity_NPC& npc)
{
    if (npc.Type == NpcSpikedRoller && npc.IsDead())
        MarkLayoutSpawnSpent(npc);
    if (npc.State == Entity_NPC::kStateInit)
    {
        SetUp(npc);
        return;
    }
    Animate(npc);
    const Fireplaces fires = FindFireplaces(npc);
    const bool active = IsActive(npc);
    if (npc.I1 < 0 && active)
        ChooseFirstHeading(npc, fires);
    if (active)
    {
        npc.Friction *= 0.6f;
    }
    else
    {
        // A stopped roller gets no further push and slows more gently than a rolling one.
        npc.Friction *= 0.9f;
        npc.SetGridCollisionClass(EntityGridCollisionClass::Ground);
    }
    if (active && npc.I1 >= 0 && npc.TargetPosition == Vector2())
        ChooseNextCell(npc, fires);
    // Tested afresh because ChooseNextCell may only have turned. When it did set a goal, rolling
    // starts in the same call.
    if (active && npc.TargetPosition != Vector2())
        RollToCell(npc);
    if (npc.Type == NpcWallRoller)
        LeaveTrail(npc);
}

namespace {

[[maybe_unused]] const bool kRegistered =
    NpcRoutineTable::Register(NpcWallRoller, &AI_Type40) && NpcRoutineTable::Register(NpcSpikedRoller, &AI_Type40);

} // namespace
