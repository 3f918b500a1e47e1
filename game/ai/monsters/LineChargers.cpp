// Line-of-sight chargers: they mill about until the player stands in line with them, then
// charge straight until something stops them. Most charge along rows and columns, one along the
// diagonals, one only walks after the player.
#include <cmath>

#include "Math/Random.h"
#include "ai/CharacterHelpers.h"
#include "ai/monsters/MonsterRoutines.h"
#include "core/Run.h"
#include "core/ids/EffectIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/MonsterIds.h"
#include "entity/Entity_NPC.h"
#include "entity/NpcRoutineTable.h"
#include "entity/RoomServices.h"
#include "roomgrid/RoomGrid.h"

using ZIRK::Math::Vector2;
using namespace CharacterHelpers;

namespace {

// Moves chargers between two states, roaming and charging, through two routines that share the
// sighting and charge steps. While roaming, a charger tests now and then whether the player is in
// line; if so, TargetPosition is set to a push, not a place, and the charge adds that push to the
// velocity on each call. A wall or a blocking flag clears it and returns the monster to roaming.
// Each routine marks the charger's own cell first, since that cell's centre serves as the sighting
// origin on rows and columns and as the lane to hold while charging.
constexpr int32_t kStateRoam = 4;
constexpr int32_t kStateCharge = 8;
constexpr float kLineWidth = 20.0f;
constexpr float kSightReach = 200.0f;
constexpr float kDiagonal = 0.70710678f;
constexpr float kFastCharge = 1.65f;
constexpr uint64_t kChargeEnders = kDisabled | static_cast<uint64_t>(EntityFlag::Charmed);
// A feared or shrunk shielded charger still sights the player, so that it can charge away.
constexpr uint64_t kShieldedBlocking = static_cast<uint64_t>(EntityFlag::Confused);
// Left, up, right, down. Opposite directions lie two places apart, which the bounce in RoamOnAxes
// relies on.
const Vector2 kAxes[4] = {{-1.0f, 0.0f}, {0.0f, -1.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}};

// The cell under the charger, marked and remembered by its path finder; returns its centre.
Vector2 MarkOwnCell(Entity_NPC& npc)
{
    const int32_t cell = CellAt(npc.Position);
    MarkCell(cell, kCellStanding);
    // Must come before GetGridIndex, or the centre could be that of a cell already left.
    npc.Pathfinder.UpdateGridIndex();
    return CellCentre(npc.Pathfinder.GetGridIndex(), npc.Position);
}

// Where the player stands in line with the reference point: the aim point, or none. The aim
// point leads the player by up to 16 frames of its motion; d is reference minus aim.
bool SightPlayer(Entity_NPC& npc, const Vector2& reference, bool diagonal, bool needsClearLine, Vector2& aim, Vector2& d,
                 uint64_t blocking = kDisabled)
{
    if (npc.HasEntityFlags(blocking))
        return false;
    const Entity* target = npc.GetPlayerTarget();
    const RoomGrid* grid = Grid();
    if (target == nullptr)
        return false;
    // The lead is drawn anew on each look: a player moving 5 a frame is aimed at up to 80 units
    // ahead. Clamping then keeps the aim point inside the room. Both outputs can be written even
    // when the result is false, so use them only on true.
    aim = target->Position + target->Velocity * (16.0f * RandomFloat());
    if (grid != nullptr)
        aim = grid->ClampPosition(aim, kLineWidth, kLineWidth, kLineWidth, kLineWidth);
    d = reference - aim;
    bool inLine = std::fabs(d.X) < kLineWidth || std::fabs(d.Y) < kLineWidth;
    if (diagonal)
    {
        // Measures the distance to each diagonal. For d = (100, 90) the first gives about 7.1,
        // which is in line; for (100, 60) the two give about 28.3 and 113.1, so neither fits.
        inLine = std::fabs(d.X * kDiagonal - d.Y * kDiagonal) < kLineWidth ||
                 std::fabs(d.X * kDiagonal + d.Y * kDiagonal) < kLineWidth;
    }
    if (!inLine || !(d.Length() < kSightReach))
        return false;
    // From its own cell out: the mark it leaves there must not hide the player from it.
    return !needsClearLine || grid == nullptr || grid->CheckLine(reference, aim, 0, 0);
}

Vector2 AxisToward(const Vector2& d)
{
    // The signs are turned round because d runs from the player to the charger: d = (-150, 8)
    // means the player is to the right and gives (1, 0). A tie goes to the vertical axis.
    if (std::fabs(d.Y) < std::fabs(d.X))
        return Vector2(d.X < 0.0f ? 1.0f : -1.0f, 0.0f);
    return Vector2(0.0f, d.Y < 0.0f ? 1.0f : -1.0f);
}

// Both ends the charge and reports it, so call it once per step. The velocity is left alone; a
// caller that wants a dead stop must brake by itself.
bool EndsCharge(Entity_NPC& npc)
{
    if (!npc.CollidesWithGrid() && !npc.HasEntityFlags(kChargeEnders))
        return false;
    npc.Pathfinder.ResetMovementTarget();
    npc.State = kStateRoam;
    npc.TargetPosition = Vector2();
    return true;
}

void ChargeStep(Entity_NPC& npc, const Vector2& centre)
{
    npc.Friction *= 0.8f;
    npc.AddVelocity(npc.TargetPosition);
    if (npc.Type == NpcDiagonalCharger)
        return;
    // Draws the charger to the middle of its lane by a tenth of the offset per call: at Y 110 with
    // the centre at 100 it moves to 109. The diagonal charger has returned by now, as it crosses
    // rows and columns.
    if (std::fabs(npc.Velocity.X) > std::fabs(npc.Velocity.Y))
        npc.Position.Y = 0.9f * npc.Position.Y + 0.1f * centre.Y;
    else
        npc.Position.X = 0.9f * npc.Position.X + 0.1f * centre.X;
}

void RoamDiagonally(Entity_NPC& npc)
{
    npc.Velocity *= 0.8f;
    // A heading lasts 1 to 90 calls, or until a wall. EndsCharge zeroes TargetPosition but not
    // this counter, so after a charge there is no push until the next heading is drawn.
    if (--npc.StateFrame < 0 || npc.CollidesWithGrid())
    {
        npc.StateFrame = static_cast<int32_t>(Random() % 90);
        npc.TargetPosition = kAxes[Random() & 3].Rotated(45.0f);
    }
    npc.Velocity += npc.TargetPosition * 0.5f;
    Vector2 aim;
    Vector2 d;
    if (npc.IsFrame(7, npc.Index) && SightPlayer(npc, npc.Position, true, true, aim, d))
    {
        npc.TargetPosition = UnitOrZero(aim - npc.Position);
        npc.State = kStateCharge;
    }
}

void LayTrail(Entity_NPC& npc)
{
    if (!npc.IsFrame(1, 0))
        return;
    const bool crowded = npc.GetAliveEnemyCount() > 4;
    const int32_t period = crowded ? 24 : 12;
    const int32_t offset = crowded ? 12 : 6;
    const int32_t frame = CurrentStepFacts().FrameCount;
    // Index spreads the drops of several chargers over different frames. With period 12 and Index
    // 5, frame 7 always drops; frame 13 hits the half-way beat and drops only above speed 3. More
    // than four living enemies double the period, halving the number of effects.
    const bool now = (frame + npc.Index) % period == 0 ||
                     (npc.Velocity.LengthSquared() > 9.0f && (frame + npc.Index + offset) % period == 0);
    if (!now)
        return;
    const int32_t variant = npc.Type == NpcDiagonalCharger ? EffectGreenCreep : EffectSplash;
    if (Entity* trail = Spawn(EntEffect, variant, npc.Position, Vector2(), &npc))
    {
        trail->GetSprite().Scale = Vector2(1.23f, 1.23f);
        trail->SetRotation(0.0f);
        trail->Update();
    }
}

void RoamOnAxes(Entity_NPC& npc)
{
    if (npc.Type == NpcBouncingCharger)
    {
        // Tests the old value, then lowers it, so a drawn 30 lasts 31 calls. Only an exact zero
        // draws a new direction, so StateFrame must not start below zero.
        if (npc.StateFrame-- == 0)
        {
            npc.StateFrame = 30 + static_cast<int32_t>(Random() % 15);
            npc.I1 = static_cast<int32_t>(Random() & 3);
        }
        npc.Velocity += kAxes[npc.I1 & 3] * 0.75f;
        if (npc.CollidesWithGrid())
        {
            // Turns round, for example from 0 (left) to 2 (right), and the next line takes back
            // one step of velocity to get off the wall.
            npc.I1 = (npc.I1 + 2) & 3;
            npc.Position = npc.Position - npc.Velocity;
        }
    }
    else
    {
        npc.Pathfinder.MoveRandomlyAxisAligned(0.75f + 0.5f * static_cast<float>(npc.Variant), false);
    }
    npc.Friction *= 0.8f;
}

void AnimateCharger(Entity_NPC& npc)
{
    // During a charge the picture follows the push rather than the velocity, so a sideways knock
    // does not turn it. No motion at all selects Down.
    const Vector2 motion = npc.State == kStateCharge ? npc.TargetPosition : npc.Velocity;
    ANM2& sprite = npc.GetSprite();
    const bool sideways = std::fabs(motion.X) > std::fabs(motion.Y);
    const char* name = sideways ? "Hori" : (motion.Y < 0.0f ? "Up" : "Down");
    sprite.Play(name, false);
    if (npc.Velocity.LengthSquared() < 0.01f)
    {
        sprite.MainAnimation.Playing = false;
        return;
    }
    sprite.MainAnimation.Playing = true;
    if (sideways)
        sprite.FlipX = npc.Velocity.X < 0.0f;
}

} // namespace

void AI_Type32(Entity_NPC& npc)
{
    if (npc.State == Entity_NPC::kStateInit)
    {
        npc.State = kStateRoam;
        if (npc.Type == NpcDiagonalCharger)
            npc.SplatColor = ColorMod::FromRGBOffset(0.0f, 1.0f, 0.0f, 0.0f, 50.0f / 255.0f, 0.0f);
        return;
    }
    if (npc.IsFrame(3, 0))
        npc.MakeSplat(0.2f + 0.39f * RandomFloat());
    const Vector2 centre = MarkOwnCell(npc);
    npc.GetSprite().Play("Walk", false);
    if (npc.State == kStateRoam)
    {
        if (npc.Type == NpcTrailWalker)
        {
            npc.Pathfinder.FindGridPath(npc.CalcTargetPosition(0.0f), 0.5f, kCellStanding, true);
            npc.GetSprite().FlipX = npc.Velocity.X > 0.0f;
        }
        else if (npc.Type == NpcDiagonalCharger)
        {
            RoamDiagonally(npc);
        }
        else
        {
            npc.Pathfinder.MoveRandomlyAxisAligned(0.75f, false);
            npc.Velocity.X *= 0.85f;
            npc.Velocity.Y *= 0.8f;
            Vector2 aim;
            Vector2 d;
            if (npc.IsFrame(7, npc.Index) && SightPlayer(npc, centre, false, true, aim, d))
            {
                npc.TargetPosition = AxisToward(d);
                npc.State = kStateCharge;
            }
        }
    }
    else if (npc.State == kStateCharge && !EndsCharge(npc))
    {
        ChargeStep(npc, centre);
    }
    LayTrail(npc);
}

void AI_Type41(Entity_NPC& npc)
{
    if (npc.State == Entity_NPC::kStateInit)
    {
        npc.State = kStateRoam;
        if (npc.Type == NpcBouncingCharger)
            npc.SetGridCollisionClass(EntityGridCollisionClass::Walls);
        return;
    }
    const Vector2 centre = MarkOwnCell(npc);
    if (npc.State == kStateRoam)
    {
        RoamOnAxes(npc);
        Vector2 aim;
        Vector2 d;
        const int32_t frame = CurrentStepFacts().FrameCount;
        // Looks on every third frame, shifted by Index. The bouncing charger asks for no clear
        // line, so obstacles do not hide the player from it.
        if (npc.IsFrame(1, 0) && (frame + npc.Index) % 3 == 0 &&
            SightPlayer(npc, centre, false, npc.Type != NpcBouncingCharger, aim, d, kShieldedBlocking))
        {
            npc.TargetPosition = AxisToward(d);
            if (IsFearedOrShrunk(npc))
                npc.TargetPosition = npc.TargetPosition * -1.0f;
            npc.State = kStateCharge;
            if (npc.Variant == ChargerFast || npc.Type == NpcPassingCharger)
                npc.TargetPosition = npc.TargetPosition * kFastCharge;
        }
    }
    else if (npc.State == kStateCharge)
    {
        // EndsCharge answers yes for flags as well as walls, so the wall is noted separately: only
        // a collision cuts the velocity to a hundredth.
        const bool wall = npc.CollidesWithGrid();
        if (EndsCharge(npc))
        {
            if (wall)
                npc.Velocity *= 0.01f;
        }
        else if (npc.Type == NpcPassingCharger &&
                 npc.Velocity.Dot(TargetPositionOf(npc) - (npc.Position - npc.TargetPosition.Resized(40.0f))) < 0.0f)
        {
            // Reached when the player is behind a point 40 units back along the heading. Charging
            // right at X 300, that point is X 260: a player at 250 ends the charge, one at 270
            // does not. The velocity is kept, so it coasts on.
            npc.Pathfinder.ResetMovementTarget();
            npc.State = kStateRoam;
            npc.TargetPosition = Vector2();
        }
        else
        {
            ChargeStep(npc, centre);
        }
    }
    AnimateCharger(npc);
    if (npc.Type == NpcPassingCharger && npc.IsFrame(7, npc.Index))
        SpawnEffect(EffectSplash, npc.Position, &npc, 20, 0.5f);
}

namespace {

// Three types share each routine, which tells them apart by Type; a type added here also needs its
// branch there.
[[maybe_unused]] const bool kRegistered =
    NpcRoutineTable::Register(NpcLineCharger, &AI_Type32) && NpcRoutineTable::Register(NpcTrailWalker, &AI_Type32) &&
    NpcRoutineTable::Register(NpcDiagonalCharger, &AI_Type32) &&
    NpcRoutineTable::Register(NpcShieldedCharger, &AI_Type41) && NpcRoutineTable::Register(NpcBouncingCharger, &AI_Type41) &&
    NpcRoutineTable::Register(NpcPassingCharger, &AI_Type41);

} // namespace
