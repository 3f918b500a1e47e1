// Walkers of the grid: one with a head that chases the player leaving puffs (one kind may come
// back as an axis spitter or burst into flies, one bleeds and darkens as it weakens), and the
// axis spitters that wander the grid's axes and shoot once the player stands in their row or
// column (the triple one fires three times and explodes when it dies).
#include <algorithm>
#include <cmath>

#include "Math/Interpolation.h"
#include "Math/Random.h"
#include "ai/CharacterHelpers.h"
#include "ai/monsters/MonsterRoutines.h"
#include "animation/AnmLayerState.h"
#include "animation/ColorMod.h"
#include "core/Run.h"
#include "core/ids/EffectIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/MonsterIds.h"
#include "core/ids/PickupIds.h"
#include "core/ids/SoundIds.h"
#include "core/ids/WeaponIds.h"
#include "entity/Entity_NPC.h"
#include "entity/NpcRoutineTable.h"
#include "roomgrid/RoomGrid.h"

using ZIRK::Math::Vector2;
using namespace CharacterHelpers;

namespace {

constexpr int32_t kStateWalk = 4;
constexpr int32_t kStateAttack = 8;
// The axis spitters shoot at an aim within this distance of their cell's row or column.
constexpr float kLaneHalfWidth = 20.0f;
// The distance is taken from the cell's centre to the aim, so this limits how far along the lane
// an attack can start.
constexpr float kLaneReach = 200.0f;
constexpr float kShotSpeed = 10.0f;
// The triple spitter fires this many shots per attack.
constexpr int32_t kTripleShots = 3;
constexpr float kTripleShotShade = 0.4f;

bool IsAxisSpitter(const Entity_NPC& npc)
{
    return npc.Type == NpcAxisSpitter || npc.Type == NpcAxisTripleSpitter;
}

// Follows a grid path to the target at the given speed. A feared or shrunk walker evades instead
// and brakes while the evade countdown runs; that 0.8 combines with the 0.8 at the end of
// AI_Type226, giving 0.64 for the frame.
void ChaseAlongGrid(Entity_NPC& npc, float speed)
{
    if (!IsFearedOrShrunk(npc))
    {
        npc.Pathfinder.FindGridPath(npc.CalcTargetPosition(0.0f), speed, kCellStanding, true);
        return;
    }
    npc.Pathfinder.EvadeTarget(TargetPositionOf(npc));
    if (npc.Pathfinder.GetEvadeMovementCountdown() > 0)
        npc.Friction *= 0.8f;
}

void LeavePuff(Entity_NPC& npc)
{
    // The spawn can come back null, in which case there is simply no puff this time.
    Entity* puff = Spawn(EntEffect, EffectSplash, npc.Position, Vector2(), &npc);
    if (puff == nullptr)
        return;
    puff->GetSprite().Scale = Vector2(0.1f, 0.1f);
    puff->SetEffectScale(0.5f);
    puff->SetTimeout(30);
}

void WalkWithHead(Entity_NPC& npc)
{
    if (npc.IsFrame(20, npc.Index) && Random() % 3 == 0)
        npc.PlaySound(npc.Variant == 0 ? SoundWindUp : SoundWalkerGrowl, 0.8f, 120, false, 1.0f);
    ChaseAlongGrid(npc, 0.5f);
    npc.AnimWalkFrame("WalkHori", "WalkVert", 0.1f);
    if (npc.IsFrame(7, 0))
        LeavePuff(npc);
}

// Picks the walk animation from the stronger axis of the velocity; equal axes count as vertical.
// Below a speed of 1, compared squared to spare the root, the sprite holds the first frame of
// "WalkDown". FlipX is written for sideways walks alone, so the other poses keep the last value.
void AnimateAxisWalk(Entity_NPC& npc)
{
    ANM2& sprite = npc.GetSprite();
    const Vector2 v = npc.Velocity;
    if (v.LengthSquared() < 1.0f)
    {
        sprite.SetFrame("WalkDown", 0.0f);
    }
    else if (std::fabs(v.X) > std::fabs(v.Y))
    {
        sprite.Play("WalkHori", false);
        sprite.FlipX = v.X < 0.0f;
    }
    else
    {
        sprite.Play(v.Y > 0.0f ? "WalkDown" : "WalkUp", false);
    }
}

// Decides whether an attack may start at all. A missing target is rejected first because the last
// line dereferences it. A confused, feared or shrunk spitter holds its fire, and a friendly one
// does not line up on a player.
bool MayLineUp(Entity_NPC& npc, const Entity* target)
{
    if (target == nullptr || npc.HasEntityFlags(EntityFlag::Confused) || IsFearedOrShrunk(npc))
        return false;
    return !(npc.HasEntityFlags(EntityFlag::Friendly) && target->IsPlayer());
}

// Starts the attack once the aim lies in the NPC's row or column, near and in clear line.
void TryLineUp(Entity_NPC& npc)
{
    const Entity* target = npc.GetPlayerTarget();
    if (!MayLineUp(npc, target))
        return;
    // Leads the target by a random part of 16 times its velocity: with a velocity of (3, 0) and a
    // roll of 0.5 the aim lies 24 units to the right of it. The lead can point outside the room,
    // hence the clamp.
    Vector2 aim = target->Position + target->Velocity * (16.0f * RandomFloat());
    const RoomGrid* grid = Grid();
    if (grid != nullptr)
        aim = grid->ClampPosition(aim, 20.0f, 20.0f, 20.0f, 20.0f);
    // Lanes are measured from the cell's centre, not from where the NPC stands in the cell. With
    // the centre at (100, 100), an aim at (250, 115) is 15 off the row and about 151 away, so it
    // passes; (250, 250) is 150 off on both axes and fails.
    const Vector2 c = CellCentre(npc.Pathfinder.GetGridIndex(), npc.Position);
    const bool inLane = std::fabs(c.X - aim.X) < kLaneHalfWidth || std::fabs(c.Y - aim.Y) < kLaneHalfWidth;
    // Writing the reach test as a negated "less than" also rejects a NaN distance. Without a grid
    // the line check is skipped and the lane and reach decide alone.
    if (!inLane || !((c - aim).Length() < kLaneReach) || (grid != nullptr && !grid->CheckLine(c, aim, 3, 0)))
        return;
    npc.State = kStateAttack;
    // In the attack state this counts the finished plays of the animation, so it has to start from
    // zero.
    npc.StateFrame = 0;
    // The facing is chosen once, here, and from the NPC's real position; Attack keeps replaying
    // whichever animation was started.
    const Vector2 d = aim - npc.Position;
    ANM2& sprite = npc.GetSprite();
    if (std::fabs(d.X) > std::fabs(d.Y))
    {
        sprite.Play("AttackHori", false);
        sprite.FlipX = d.X < 0.0f;
    }
    else
    {
        sprite.Play(d.Y > 0.0f ? "AttackDown" : "AttackUp", false);
    }
}

// One frame of wandering. The grid index is refreshed before the move because TryLineUp reads it
// for the cell centre. TryLineUp comes last so that the attack animation it starts is not replaced
// by a walk animation in the same frame.
void WanderAxes(Entity_NPC& npc)
{
    if (npc.IsFrame(30, npc.Index) && Random() % 3 == 0)
        npc.PlaySound(SoundAngryGrunt, 0.8f, 120, false, 1.0f);
    MarkCell(CellAt(npc.Position), kCellStanding);
    npc.Pathfinder.UpdateGridIndex();
    npc.Pathfinder.MoveRandomlyAxisAligned(1.25f, false);
    AnimateAxisWalk(npc);
    if (npc.IsFrame(3, 0))
        TryLineUp(npc);
}

// Fires at where the target is when the "Shoot" event comes, not at the aim that started the
// attack, so the shot can leave the lane at an angle. A target exactly on the NPC gives a zero
// direction and a shot with no speed.
void Shoot(Entity_NPC& npc)
{
    Entity_NPC::ProjectileParams params;
    params.Variant = ProjectileRock;
    if (npc.Type == NpcAxisTripleSpitter)
        params.Color = ColorMod(kTripleShotShade, kTripleShotShade, kTripleShotShade, 1.0f, 0.0f, 0.0f, 0.0f);
    npc.PlaySound(SoundCardDrop, 1.0f, 2, false, 1.0f);
    npc.FireProjectiles(npc.Position, UnitOrZero(TargetPositionOf(npc) - npc.Position) * kShotSpeed, 0, params);
}

void Attack(Entity_NPC& npc)
{
    ANM2& sprite = npc.GetSprite();
    // The event is handled before the finish test, so a shot due on the last frame leaves before
    // the animation is restarted or the state changes.
    if (sprite.IsEventTriggered("Shoot"))
        Shoot(npc);
    if (sprite.IsFinished(""))
    {
        // For the triple spitter the counter goes 0, 1, 2: the first two endings restart the
        // animation and the third returns to walking, which makes three plays. The other spitter
        // goes back to walking after one.
        if (npc.Type == NpcAxisTripleSpitter && npc.StateFrame < kTripleShots - 1)
        {
            sprite.MainAnimation.Restart();
            sprite.MainAnimation.Playing = true;
            npc.StateFrame += 1;
        }
        else
        {
            npc.State = kStateWalk;
        }
    }
    // Together with the 0.8 at the end of AI_Type226 this leaves a factor of 0.24 per frame, which
    // brakes the spitter hard while it shoots.
    npc.Friction *= 0.3f;
}

// Half the time the walker gets up as an axis spitter; else it bursts into one or two flies.
void ComeBackOrBurst(Entity_NPC& npc)
{
    if ((Random() & 1u) == 0u)
    {
        npc.PlaySound(SoundCrawlerDash, 1.0f, 2, false, 1.0f);
        // Health is filled after the change of form so that the maximum read is the one in force
        // by then. CancelDeath is what keeps the NPC in the room, since this runs while it is
        // already dead.
        npc.Morph(NpcAxisSpitter, 0, 0, -1);
        npc.HitPoints = npc.MaxHitPoints;
        npc.CancelDeath();
        return;
    }
    // The optional second fly reuses this velocity with its sign turned, so a pair parts in
    // opposite directions.
    const Vector2 v = RandomVector() * 2.0f;
    if (Entity* fly = Spawn(NpcFlyGuard, 0, npc.Position, v, &npc))
        fly->ClearEntityFlags(EntityFlag::Appearing);
    if ((Random() & 1u) == 0u)
    {
        if (Entity* fly = Spawn(NpcFlyGuard, 0, npc.Position, v * -1.0f, &npc))
            fly->ClearEntityFlags(EntityFlag::Appearing);
    }
}

// 0 at 90 % health or more, 1 at 40 % or less.
float WoundLevel(const Entity_NPC& npc)
{
    // With a maximum of 100 the ends are 40 and 90: 65 health gives t = 0.5 and so a wound level
    // of 0.5.
    const float t = ZIRK::Math::InverseLerp(0.4f * npc.MaxHitPoints, 0.9f * npc.MaxHitPoints, npc.HitPoints);
    // No health to measure (a maximum of 0) counts as unhurt.
    if (!std::isfinite(t))
        return 0.0f;
    return 1.0f - std::clamp(t, 0.0f, 1.0f);
}

ColorMod WoundTint(float w)
{
    // At w = 1 this leaves 0.1 of the red and 0.2 of the green and blue. ShowWounds uses the same
    // figures for the body, so change both together if splats are to match it.
    return ColorMod(1.0f - 0.9f * w, 1.0f - 0.8f * w, 1.0f - 0.8f * w, 1.0f, 0.0f, 0.0f, 0.0f);
}

// The ember chance per call rises with the wound level to one in five at w = 1 and is nil at w =
// 0. It also plays the walk animation and drops a splat, tinted like the body, on one in five of
// every second frame.
void Bleed(Entity_NPC& npc, float w)
{
    if (RandomFloat() < 0.2f * w)
    {
        // The four rolls are taken in separate statements because C++ does not fix the order in
        // which function arguments are evaluated; this way each roll always serves the same
        // purpose. They place the ember up to 8 units to either side and 15 to 30 above, rising at
        // 0.8 to 2.4.
        const float u1 = RandomFloat();
        const float u2 = RandomFloat();
        const float u3 = RandomFloat();
        const float u4 = RandomFloat();
        Spawn(EntEffect, EffectEmber, npc.Position + Vector2(16.0f * u2 - 8.0f, -15.0f - 15.0f * u1),
              Vector2(0.4f * u4 - 0.2f, -0.8f - 1.6f * u3), &npc);
    }
    npc.AnimWalkFrame("WalkHori", "WalkVert", 0.1f);
    if (npc.IsFrame(2, 0) && Random() % 5 == 0)
    {
        if (Entity* splat = npc.MakeSplat(0.4f + 0.4f * RandomFloat()))
            splat->SetColor(WoundTint(w), -1, 255, false, true);
    }
}

void ChaseWounded(Entity_NPC& npc, float w)
{
    if (npc.IsFrame(20, npc.Index) && Random() % 3 == 0)
        Run::PlaySound(SoundWindUp, 0.8f, 120, false, ChampionPitch(npc));
    const Vector2 t = npc.CalcTargetPosition(0.0f);
    const RoomGrid* grid = Grid();
    // With a clear line the walker steers straight for a point ten velocities ahead of its target,
    // with the same push however hurt it is. Otherwise it follows the grid, and there the wound
    // level raises the speed from 0.6 to 1.1.
    if (grid == nullptr || grid->CheckLine(npc.Position, t, 0, 0))
    {
        const Entity* target = npc.GetPlayerTarget();
        const Vector2 lead = target != nullptr ? target->Velocity * 10.0f : Vector2();
        npc.Velocity += UnitOrZero(t + lead - npc.Position) * 0.65f;
    }
    else
    {
        npc.Pathfinder.FindGridPath(t, 0.6f + 0.5f * w, kCellStanding, true);
    }
    Bleed(npc, w);
}

// Layer 1 fades out as the wound level rises while layer 0 darkens. A sprite lacking either layer
// is left as it is there.
void ShowWounds(Entity_NPC& npc, float w)
{
    ANM2& sprite = npc.GetSprite();
    if (AnmLayerState* fresh = sprite.GetLayer(1))
        fresh->Color.SetA(1.0f - w);
    if (AnmLayerState* body = sprite.GetLayer(0))
        body->Color.SetTint(1.0f - 0.9f * w, 1.0f - 0.8f * w, 1.0f - 0.8f * w, 1.0f);
}

void AI_Type226_Variant2(Entity_NPC& npc)
{
    if (npc.State == Entity_NPC::kStateInit)
    {
        npc.State = kStateWalk;
        npc.GetSprite().PlayOverlay("Head", false);
        return;
    }
    // Read once, before the self-inflicted damage below, so that chase, tint and friction all
    // agree within a frame.
    const float w = WoundLevel(npc);
    if (npc.State == kStateWalk)
        ChaseWounded(npc, w);
    // The walker wears itself down by one point every 30 frames, even if nobody hits it. The seed
    // gives each one its own phase, so a group does not lose health on the same frame.
    if (npc.IsFrame(30, static_cast<int32_t>(npc.InitSeed % 30)))
        npc.TakeDamage(1.0f, 0, EntityRef(), 30);
    ShowWounds(npc, w);
    // Above 0.3, which means below 75 % health, a wall no longer costs it speed: it keeps its
    // present direction but takes the length of the velocity recorded at the grid hit.
    if (w > 0.3f && npc.CollidesWithGrid())
        npc.Velocity = UnitOrZero(npc.Velocity) * npc.GetGridHitVelocity().Length();
    // The factor climbs from 0.8 unhurt to 0.95 at the full wound level, so a weaker walker holds
    // its speed longer.
    npc.Friction *= 0.8f + 0.15f * w;
}

} // namespace

// Shared routine for the walkers and both axis spitters. The wounded variant branches off first
// because it has its own set-up and friction and takes no part in the death handling below.
void AI_Type226(Entity_NPC& npc)
{
    if (npc.Type == NpcPuffWalker && npc.Variant == PuffWalkerWounded)
    {
        AI_Type226_Variant2(npc);
        return;
    }
    if (npc.State == Entity_NPC::kStateInit)
    {
        npc.State = kStateWalk;
        if (IsAxisSpitter(npc))
            npc.AddEntityFlags(EntityFlag::NoBloodSplat);
        else
            npc.GetSprite().PlayOverlay("Head", false);
        return;
    }
    if (npc.State == kStateWalk)
    {
        if (IsAxisSpitter(npc))
            WanderAxes(npc);
        else
            WalkWithHead(npc);
    }
    else if (npc.State == kStateAttack && IsAxisSpitter(npc))
    {
        Attack(npc);
    }
    // Checked after the state step, so the last frame's movement or shot still happens before the
    // death is dealt with.
    if (npc.IsDead())
    {
        if (npc.Type == NpcPuffWalker && npc.Variant == HeadWalkerReviving)
            ComeBackOrBurst(npc);
        else if (npc.Type == NpcAxisTripleSpitter)
            ExplodeLeavingCrater(npc);
    }
    npc.Friction *= 0.8f;
}

namespace {

// Registers the routine while the program's static objects are initialised; the bool exists just
// to run the calls. The chain stops at the first Register that returns false, leaving the later
// types unregistered.
[[maybe_unused]] const bool kRegistered = NpcRoutineTable::Register(NpcPuffWalker, &AI_Type226) &&
                                          NpcRoutineTable::Register(NpcAxisSpitter, &AI_Type226) &&
                                          NpcRoutineTable::Register(NpcAxisTripleSpitter, &AI_Type226);

} // namespace
