// A bleeding wanderer that winds up when the player is near and in sight, then sprays single
// shots or lays a line of bursts, and leaves a hiding shooter when it dies; and a hopper that
// hops along one axis at a time, spits out a chaser now and then, follows it while it lives, and
// leaves a throwing anchor at half health when it dies.
#include <algorithm>
#include <cmath>

#include "Math/Random.h"
#include "ai/CharacterHelpers.h"
#include "ai/monsters/MonsterRoutines.h"
#include "core/Run.h"
#include "core/StepFacts.h"
#include "core/ids/EffectIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/MonsterIds.h"
#include "core/ids/SoundIds.h"
#include "core/ids/SpecialFamiliarIds.h"
#include "entity/Entity_NPC.h"
#include "entity/NpcRoutineTable.h"
#include "entity/RoomServices.h"
#include "roomgrid/RoomGrid.h"

using ZIRK::Math::Vector2;
using namespace CharacterHelpers;

namespace {

// States of the first monster, forming a ring: wandering leads to winding up, that to one of two
// attacks, and either attack back to wandering when its animation ends.
constexpr int32_t kStateWander = 4;
constexpr int32_t kStateWindUp = 16;
// WindUp adds a random 0 or 1 to this value to pick the attack, so the burst line has to stay
// exactly one higher.
constexpr int32_t kStateSpray = 8;
constexpr int32_t kStateBurstLine = 9;
constexpr float kSprayReachSquared = 90000.0f;
constexpr int32_t kWindUpCooldown = 90;
constexpr float kSprayTrajectory = 10.0f;
constexpr float kBurstStep = 25.0f;
constexpr int32_t kBloodEvery = 7;

constexpr int32_t kStateWait = 4;
constexpr int32_t kStateHop = 6;
constexpr int32_t kStateSpit = 8;
constexpr float kHopReach = 40.0f;
// Negative because the offset in ChooseHop points from the target to the hopper and the hop must
// go the other way. With the reach it sets the top speed: 40 * 0.2 = 8.
constexpr float kHopShare = -0.2f;
constexpr int32_t kHopSoundFrame = 17;
constexpr float kChaserSpeed = 4.0f;

bool ShootingBetweenEvents(const ANM2& sprite)
{
    return sprite.WasEventTriggered("Shoot") && !sprite.WasEventTriggered("Stop");
}

// Distance is tested first, then sight, then a 1 in 20 chance per call. The draw stands before the
// cooldown test, so it is taken even while the cooldown runs; swapping the two would change the
// sequence of random numbers.
bool MayWindUp(Entity_NPC& npc, const Vector2& d)
{
    if (!(d.LengthSquared() < kSprayReachSquared))
        return false;
    const Entity* target = npc.GetPlayerTarget();
    const RoomGrid* grid = Grid();
    const Vector2 to = target != nullptr ? target->Position : npc.Position;
    if (grid != nullptr && !grid->CheckLine(npc.Position, to, 3, 0))
        return false;
    return Random() % 20 == 0 && npc.ProjectileCooldown == 0;
}

void Wander(Entity_NPC& npc, const Vector2& d)
{
    if (npc.ProjectileCooldown > 0)
        npc.ProjectileCooldown -= 1;
    npc.Pathfinder.MoveRandomly(false);
    npc.GetSprite().Play("Idle", false);
    if (!MayWindUp(npc, d))
        return;
    npc.State = kStateWindUp;
    npc.ProjectileCooldown = kWindUpCooldown;
    npc.GetSprite().FlipX = d.X < 0.0f;
}

void WindUp(Entity_NPC& npc, const Vector2& d)
{
    ANM2& sprite = npc.GetSprite();
    sprite.Play("Charge", false);
    if (!sprite.IsFinished("Charge"))
        return;
    // LayBurst multiplies this counter by the step length, so zero puts the first burst at the
    // monster itself.
    npc.StateFrame = 0;
    npc.State = kStateSpray + static_cast<int32_t>(Random() & 1u);
    // Holds a direction here, not a place. Storing it once keeps the burst line straight, aimed
    // where the target was when the charge ended, however it moves afterwards.
    npc.TargetPosition = UnitOrZero(d);
    npc.PlaySound(npc.State == kStateSpray ? SoundFanSplashA : SoundFanSplashB, 1.0f, 2, false, ChampionPitch(npc));
}

void Spray(Entity_NPC& npc)
{
    ANM2& sprite = npc.GetSprite();
    sprite.Play("Shoot1", false);
    if (sprite.IsFinished("Shoot1"))
        npc.State = kStateWander;
    if (npc.IsFrame(2, npc.Index) && ShootingBetweenEvents(sprite))
        npc.FireBossProjectiles(1, Vector2(), kSprayTrajectory, Entity_NPC::ProjectileParams());
}

// One step of the line: a splash, a spray of blood and a stain, 25 units further out each frame.
void LayBurst(Entity_NPC& npc)
{
    // With a count of 3 the burst lands 75 units out, measured from where the monster is now, so
    // being moved during the attack shifts the rest of the line.
    const Vector2 p = npc.Position + npc.TargetPosition * (kBurstStep * static_cast<float>(npc.StateFrame));
    SpawnEffect(EffectSplash, p, &npc, 0, 1.0f);
    // Drawn in its own statement because C++ leaves the order of argument evaluation open; inside
    // the call it could come before or after the Random() there.
    const float u = RandomFloat();
    if (Entity* spray = ActiveRoom().Spawn(EntEffect, EffectBloodBurst, p - npc.TargetPosition * 5.0f,
                                           npc.TargetPosition * (2.0f * u), nullptr, 2, Random()))
    {
        spray->GetSprite().SetRotation(360.0f * RandomFloat());
        spray->PositionOffset = Vector2(0.0f, -16.0f * RandomFloat());
    }
    SpawnEffect(EffectBloodSplat, p, nullptr);
    // Counting bursts laid rather than frames of the state means the frames before the Shoot event
    // leave no gap next to the monster.
    npc.StateFrame += 1;
}

void LayBurstLine(Entity_NPC& npc)
{
    ANM2& sprite = npc.GetSprite();
    sprite.Play("Shoot2", false);
    if (sprite.IsFinished("Shoot2"))
        npc.State = kStateWander;
    if (ShootingBetweenEvents(sprite))
        LayBurst(npc);
}

// The step counter is used without an index, so all these monsters drip on the same step, one in
// seven. Dividing a 32-bit draw by 2^32 gives 0 to 1, hence an argument between 0.4 and 0.9.
void Bleed(Entity_NPC& npc)
{
    if (npc.HasEntityFlags(EntityFlag::InterpolationUpdate) || Run::IsPaused() ||
        CurrentStepFacts().FrameCount % kBloodEvery != 0)
        return;
    npc.MakeSplat(0.4f + 0.5f * (static_cast<float>(Random()) / 4294967296.0f));
}

// The hop toward t along the axis of the larger distance, at most 8 units a frame.
void ChooseHop(Entity_NPC& npc)
{
    const Entity* child = npc.GetChild();
    // The chaser linked by SpitChaser replaces the player as target and, further down, rules out a
    // second spit.
    const Entity* target = child != nullptr ? child : npc.GetPlayerTarget();
    const Vector2 t = target != nullptr ? target->Position : npc.Position;
    const Vector2 r = npc.Position - t;
    Vector2 h;
    // An offset of (100, -30) picks X, is cut to 40 and becomes a hop of -8; an offset of 15 gives
    // -3. Equal distances go to Y. Without a target the offset is zero and the hopper hops on the
    // spot.
    if (std::fabs(r.X) > std::fabs(r.Y))
        h.X = std::clamp(r.X, -kHopReach, kHopReach);
    else
        h.Y = std::clamp(r.Y, -kHopReach, kHopReach);
    npc.TargetPosition = h * kHopShare;
    if (Random() % 10 == 0 && child == nullptr)
    {
        npc.State = kStateSpit;
        StartAnimation(npc, "Attack");
    }
    else
    {
        npc.State = kStateHop;
        StartAnimation(npc, "Hop");
    }
}

void Wait(Entity_NPC& npc)
{
    npc.GetSprite().Play("Idle", false);
    // The value from before the decrement is tested, so a pause of n lets n + 1 calls pass and
    // chooses on the next: 0 hops on the second call, 29 on the 31st.
    const int32_t before = npc.StateFrame;
    npc.StateFrame -= 1;
    if (before < 0)
        ChooseHop(npc);
    npc.Friction *= 0.6f;
}

void Hop(Entity_NPC& npc)
{
    const ANM2& sprite = npc.GetSprite();
    const int32_t frames = sprite.MainAnimation.GetFrameCount();
    // Without animation data the hop has no length: it stands still.
    const float slowing =
        frames > 0 ? 1.0f - std::floor(sprite.GetFramePosition()) / static_cast<float>(frames) : 0.0f;
    // Recomputed from the stored hop, so the slowing does not compound: with 20 frames the hop has
    // full speed on frame 0 and half on frame 10.
    npc.Velocity = npc.TargetPosition * slowing;
    if (npc.GetSprite().GetFrame() == kHopSoundFrame)
        npc.PlaySound(SoundHopLand, 1.0f, 2, false, ChampionPitch(npc));
    if (npc.GetSprite().IsFinished(""))
    {
        npc.State = kStateWait;
        npc.StateFrame = static_cast<int32_t>(Random() % 30);
    }
    npc.Friction *= 0.9f;
}

void SpitChaser(Entity_NPC& npc)
{
    // ChooseHop has already stored the hop; only its direction counts here, so a short hop does
    // not make a slow chaser.
    Entity* chaser = Spawn(NpcBombThrower, BombThrowerSpatChaser, npc.Position + Vector2(0.0f, 1.0f),
                           UnitOrZero(npc.TargetPosition) * kChaserSpeed, &npc);
    if (chaser != nullptr)
    {
        chaser->ClearEntityFlags(EntityFlag::Appearing);
        chaser->SetSpawnerEntity(&npc);
        npc.SetChild(chaser);
    }
    npc.PlaySound(SoundChaserSpit, 1.0f, 2, false, 0.9f + 0.2f * RandomFloat());
}

void Spit(Entity_NPC& npc)
{
    ANM2& sprite = npc.GetSprite();
    if (sprite.IsEventTriggered("Shot"))
        SpitChaser(npc);
    if (sprite.IsFinished(""))
    {
        npc.State = kStateWait;
        npc.StateFrame = static_cast<int32_t>(Random() % 30);
    }
    npc.Friction *= 0.7f;
}

// Over open ground the hopper leaves a throwing anchor at half its health.
void LeaveAnchor(Entity_NPC& npc)
{
    const RoomGrid* grid = Grid();
    if (grid != nullptr && grid->GetGridCollisionAtPos(npc.Position) != GridCollisionClass::None)
        return;
    const uint32_t seed = npc.GetDropRNG().Next();
    Entity* anchor = ActiveRoom().Spawn(NpcRegrowingAnchor, RegrowingAnchorThrower, npc.Position, Vector2(), &npc, 0,
                                        seed);
    if (anchor == nullptr)
        return;
    anchor->ClearEntityFlags(EntityFlag::Appearing);
    // Half of the anchor's own maximum, not the hopper's.
    anchor->HitPoints = 0.5f * anchor->MaxHitPoints;
}

} // namespace

void AI_Type290(Entity_NPC& npc)
{
    if (npc.State == Entity_NPC::kStateInit)
    {
        npc.State = kStateWander;
        return;
    }
    const Vector2 d = npc.CalcTargetPosition(0.0f) - npc.Position;
    // At most one step runs per call, so a state set by a step takes effect on the next call.
    if (npc.State == kStateWander)
        Wander(npc, d);
    else if (npc.State == kStateWindUp)
        WindUp(npc, d);
    else if (npc.State == kStateSpray)
        Spray(npc);
    else if (npc.State == kStateBurstLine)
        LayBurstLine(npc);
    Bleed(npc);
    // Variant 0 is the one AI_Type27 lets soak up hits while covered.
    if (npc.IsDead())
        ActiveRoom().Spawn(NpcRockSurprise, 0, npc.Position, Vector2(), &npc, 0, Random());
    npc.Friction *= 0.8f;
}

void AI_Type303(Entity_NPC& npc)
{
    if (npc.State == Entity_NPC::kStateInit)
    {
        npc.State = kStateWait;
        // A random first pause keeps hoppers that start together from hopping in step.
        npc.StateFrame = static_cast<int32_t>(Random() % 30);
        return;
    }
    if (npc.State == kStateWait)
        Wait(npc);
    else if (npc.State == kStateHop)
        Hop(npc);
    else if (npc.State == kStateSpit)
        Spit(npc);
    if (npc.IsDead())
        LeaveAnchor(npc);
}

namespace {

// Initialising this constant is what registers the routines. The && stops at the first false, so
// the second is tried only if the first succeeded.
[[maybe_unused]] const bool kRegistered = NpcRoutineTable::Register(NpcBleedingSprayer, &AI_Type290) &&
                                          NpcRoutineTable::Register(NpcAxisHopper, &AI_Type303);

} // namespace
