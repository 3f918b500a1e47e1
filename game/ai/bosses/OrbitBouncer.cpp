// The orbit bouncer: bounces diagonally about the room with three orbiters circling it that break
// away as its health falls, calls up fallen bodies, hides under a cover, and sends out pillars that
// raise the dormant bodies and heal the others.
#include <algorithm>
#include <cmath>

#include "Math/Random.h"
#include "ai/CharacterHelpers.h"
#include "ai/bosses/BossHelpers.h"
#include "ai/bosses/BossRoutines.h"
#include "core/ids/EffectIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/LaterBossIds.h"
#include "core/ids/MonsterIds.h"
#include "core/ids/SoundIds.h"
#include "entity/Entity_NPC.h"
#include "entity/NpcRoutineTable.h"

using ZIRK::Math::Vector2;
using namespace CharacterHelpers;
using namespace BossHelpers;

namespace {

// The boss, the orbiters and the pillars share one entity type, so these numbers mean something
// only together with the variant: 4 is the boss choosing and also an orbiter set loose. The last
// two belong to the shade hopper bodies, whose State is read in Choose and both read and written
// in UpdatePillar.
constexpr int32_t kStateCircling = 3;
constexpr int32_t kStateChoose = 4;
constexpr int32_t kStateLoose = 4;
constexpr int32_t kStateCover = 8;
constexpr int32_t kStateCallBody = 13;
constexpr int32_t kStatePillars = 14;
constexpr int32_t kStateBodyDormant = 16;
constexpr int32_t kStateBodyRising = 2;
constexpr int32_t kOrbiters = 3;
constexpr float kOrbitRadius = 50.0f;
constexpr float kDegrees = 3.14159265f / 180.0f;
// Must stay below the 30 that Circle divides by: 25 gives a first pull of 1 - 25/30, about a
// sixth, while 30 would give none and more would push the orbiter away from its spot.
constexpr int32_t kRespaceFrames = 25;

// Takes degrees. Y grows downward, so 0 points right, 90 points down and a growing angle turns
// clockwise on the screen.
Vector2 AtAngle(float degrees)
{
    return Vector2(std::cos(degrees * kDegrees), std::sin(degrees * kDegrees));
}

// Leaves StateFrame alone. Choose zeroes it before calling this, and the attack states count from
// there.
void Start(Entity_NPC& npc, int32_t state, const char* animation)
{
    npc.State = state;
    Restart(npc.GetSprite(), animation);
}

// --- The boss --------------------------------------------------------------------------------

// Turns back on the clamp bounds only; the top bound lies 40 below the room's top.
void Bounce(Entity_NPC& npc)
{
    npc.SetGridCollisionClass(EntityGridCollisionClass::Walls);
    const Vector2 topLeft = RoomTopLeft();
    const Vector2 bottomRight = RoomBottomRight();
    // std::clamp is undefined when its upper bound lies below its lower one, so the inner max
    // keeps the pair in order for a room smaller than the margins.
    npc.Position.X = std::clamp(npc.Position.X, topLeft.X, std::max(bottomRight.X, topLeft.X));
    npc.Position.Y = std::clamp(npc.Position.Y, topLeft.Y + 40.0f, std::max(bottomRight.Y, topLeft.Y + 40.0f));
    // Exact float comparison works here because the clamp returns the bound itself. A position
    // that was outside, or exactly on the edge, compares equal, and any position inside does not.
    if (npc.Position.X == bottomRight.X)
        npc.Velocity.X = -1.0f;
    else if (npc.Position.X == topLeft.X)
        npc.Velocity.X = 1.0f;
    if (npc.Position.Y == bottomRight.Y)
        npc.Velocity.Y = -1.0f;
    else if (npc.Position.Y == topLeft.Y + 40.0f)
        npc.Velocity.Y = 1.0f;
}

// Runs before the state's own step in every state but the first, so the boss also keeps drifting
// while it attacks or hides. Bounce comes first because the push below follows the sign of the
// velocity that Bounce may have just turned.
void Move(Entity_NPC& npc)
{
    Bounce(npc);
    if (npc.HasEntityFlags(EntityFlag::Confused) && !npc.HasEntityFlags(EntityFlag::Charmed))
    {
        npc.Friction *= npc.SubType == OrbitBouncerSlow ? 0.8f * 0.9f : 0.8f;
        npc.Pathfinder.MoveRandomly(false);
        return;
    }
    npc.Friction *= 0.8f;
    const float f = npc.Friction;
    // The push is divided by the friction, hence the zero check. At a friction of 0.8 each axis
    // gains 0.4 / 0.8 = 0.5 a frame in the direction it already moves.
    if (f != 0.0f)
    {
        npc.Velocity.X += (npc.Velocity.X > 0.0f ? 1.0f : -1.0f) * 0.4f / f;
        // The tests on the two axes differ: at rest X fails "> 0" and Y fails ">= 0.1", so a
        // motionless boss sets off up and to the left.
        npc.Velocity.Y += (npc.Velocity.Y >= 0.1f ? 1.0f : -1.0f) * 0.4f / f;
    }
    // Applied after the push was worked out from f, so the slow form's push is not enlarged to
    // make up for its extra friction. Moving this above the division would undo part of the
    // slowing.
    if (npc.SubType == OrbitBouncerSlow)
        npc.Friction *= 0.9f;
    if (!npc.HasEntityFlags(kFearOrShrink) || npc.Friction == 0.0f)
        return;
    const Entity* target = npc.GetPlayerTarget();
    // Without a target d is zero and UnitOrZero gives no direction, so the full push computed
    // below comes to nothing.
    const Vector2 d = npc.Position - (target != nullptr ? target->Position : npc.Position);
    // The push away from the player fades with distance: nothing from 180 on, 0.6 at 150, and the
    // full 1 at 130 or nearer.
    const float push = std::clamp((180.0f - d.Length()) * 0.02f, 0.0f, 1.0f);
    npc.Velocity += UnitOrZero(d) * (push / npc.Friction);
}

void SetUpBoss(Entity_NPC& npc)
{
    // The orbiters are spawned under the boss's own type and told apart by variant, at 0, 120 and
    // 240 degrees around it.
    for (int32_t i = 0; i < kOrbiters; ++i)
    {
        const Vector2 at = npc.Position + AtAngle(static_cast<float>(i) / kOrbiters * 360.0f) * kOrbitRadius;
        auto* orbiter = Entity_NPC::From(Spawn(NpcOrbitBouncer, OrbitBouncerOrbiter, at, Vector2(), &npc));
        if (orbiter == nullptr)
            continue;
        orbiter->SetParent(&npc);
        orbiter->ClearEntityFlags(EntityFlag::Appearing);
        // The slot number fixes both the orbiter's place on the circle, in Circle, and the health
        // at which it breaks away, in Leaves.
        orbiter->I1 = i;
        orbiter->SetInvincible(true);
        orbiter->SetGridCollisionClass(EntityGridCollisionClass::None);
        orbiter->SetEntityCollisionClass(EntityCollisionClass::PlayerObjects);
        orbiter->Update();
    }
    // The boss's I1 is the number of orbiters still circling. Leaves lowers it and Circle reads it
    // to space out the rest.
    npc.I1 = kOrbiters;
    npc.State = kStateChoose;
    npc.SplatColor = ColorMod(0.0f, 0.0f, 0.0f, 1.0f, 0.35f, 0.11f, 0.36f);
}

// Runs each frame while the boss walks and rolls for the next action in a fixed order: call a
// body, send pillars, take cover. A later roll happens only if the earlier ones failed.
void Choose(Entity_NPC& npc)
{
    const EntityList::EL bodies = npc.QueryNPCsType(NpcShadeHopper, CellHopperRevivable);
    const uint32_t n = bodies.Count;
    bool dormant = false;
    for (Entity* body : bodies)
        dormant = dormant || static_cast<const Entity_NPC*>(body)->State == kStateBodyDormant;
    // CallBody and SendPillars act when this counter reaches 20, and Cover reads it as a hiding
    // timer that must be zero at the start, so it is cleared before any of them can begin.
    npc.StateFrame = 0;
    // With no body in the room one is called at once. With one the chance is 1 in 100 a frame,
    // with two 1 in 200, and with three or more it is nil. Testing for zero first also keeps the
    // modulo from dividing by zero.
    if (n < 3 && (n == 0 || Random() % (100 * n) == 0))
        Start(npc, kStateCallBody, "Attack01");
    else if (Random() % 70 == 0 && dormant)
        Start(npc, kStatePillars, "Attack02");
    else if (Random() % 45 == 0)
        Start(npc, kStateCover, "Cover");
    else
        npc.GetSprite().Play("Walk", false);
}

void CallBody(Entity_NPC& npc)
{
    // The counter is raised after this test, so the body appears once, on the 21st frame of the
    // state.
    if (npc.StateFrame == 20)
    {
        npc.PlaySound(SoundBossGurgle, 1.0f, 2, false, 1.0f);
        for (const float rotation : {90.0f, -90.0f})
        {
            Entity* effect = Spawn(EntEffect, EffectExplosion, npc.Position, Vector2(), &npc);
            if (effect == nullptr)
                continue;
            effect->SetRotation(rotation);
            effect->SetColor(ColorMod(0.0f, 0.0f, 0.0f, 0.5f, 0.0f, 0.0f, 0.0f), -1, 255, false, true);
            effect->PositionOffset = Vector2(0.0f, -40.0f);
            effect->Update();
        }
        // A failed spawn needs no retry here: as long as the room holds no body, Choose picks this
        // state again.
        if (Entity* body = Spawn(NpcShadeHopper, CellHopperRevivable, npc.Position + Vector2(0.0f, 10.0f),
                                 Vector2(0.0f, 10.0f), &npc))
        {
            body->SetParent(&npc);
            body->ClearEntityFlags(EntityFlag::Appearing);
        }
    }
    ++npc.StateFrame;
    if (npc.GetSprite().IsFinished(""))
        npc.State = kStateChoose;
}

void SendPillars(Entity_NPC& npc)
{
    if (npc.StateFrame == 20)
    {
        // One random turn is shared by the three pillars, so they stay 120 degrees apart. With a0
        // at 50 they leave at 50, 170 and 290.
        const float a0 = 360.0f * RandomFloat();
        for (int32_t i = 0; i < kOrbiters; ++i)
        {
            const Vector2 velocity = AtAngle(static_cast<float>(i) / kOrbiters * 360.0f + a0) * 10.0f;
            auto* pillar = Entity_NPC::From(Spawn(NpcOrbitBouncer, OrbitBouncerPillar, npc.Position, velocity, &npc));
            if (pillar == nullptr)
                continue;
            pillar->SetParent(&npc);
            pillar->ClearEntityFlags(EntityFlag::Appearing);
            pillar->SetEntityCollisionClass(EntityCollisionClass::None);
            // Walls are the one thing a pillar collides with, and UpdatePillar relies on that
            // contact to remove it. Bodies are found by distance instead.
            pillar->SetGridCollisionClass(EntityGridCollisionClass::Walls);
            pillar->ShadowSize = 0.0f;
            pillar->Update();
        }
    }
    ++npc.StateFrame;
    npc.GetSprite().Play("Tessary", false);
    if (npc.GetSprite().IsFinished(""))
        npc.State = kStateChoose;
}

// Three animations chained in one state: Cover, then Covered while StateFrame runs down, then
// Uncover. During the first the timer is still zero, so the countdown below does not fire.
void Cover(Entity_NPC& npc)
{
    ANM2& sprite = npc.GetSprite();
    // True for one frame only, since playing Covered replaces the animation tested. That keeps the
    // timer, 60 to 89 frames, from being set again and again.
    if (sprite.IsFinished("Cover"))
    {
        sprite.Play("Covered", false);
        npc.SetInvincible(true);
        npc.StateFrame = 60 + static_cast<int32_t>(Random() % 30);
    }
    if (npc.StateFrame > 0 && --npc.StateFrame == 0)
        sprite.Play("Uncover", false);
    if (!sprite.IsPlaying("Uncover") && !sprite.IsFinished("Uncover"))
        return;
    // The boss can be hurt again from frame 21 of the uncovering, before the animation ends. Using
    // ">=" means a skipped frame cannot leave it invincible.
    if (sprite.GetFrame() >= 21)
        npc.SetInvincible(false);
    if (sprite.IsFinished("Uncover"))
        npc.State = kStateChoose;
}

void UpdateBoss(Entity_NPC& npc)
{
    // The first call only sets the boss up. Later the state is read once per call, so a state
    // entered by Choose takes its first step on the next frame.
    if (npc.State != Entity_NPC::kStateInit)
        Move(npc);
    switch (npc.State)
    {
    case Entity_NPC::kStateInit:
        SetUpBoss(npc);
        break;
    case kStateChoose:
        Choose(npc);
        break;
    case kStateCallBody:
        CallBody(npc);
        break;
    case kStatePillars:
        SendPillars(npc);
        break;
    case kStateCover:
        Cover(npc);
        break;
    default:
        break;
    }
}

// --- The orbiters ----------------------------------------------------------------------------

void Roam(Entity_NPC& orbiter)
{
    orbiter.Friction *= 0.8f;
    // Raises the velocity by about 18 % a frame, working against the 0.8 friction set above.
    orbiter.Velocity = orbiter.Velocity / 0.85f;
    orbiter.AddVelocity(UnitOrZero(orbiter.CalcTargetPosition(0.0f) - orbiter.Position) * 0.5f);
    orbiter.Mass = 8.0f;
    if (orbiter.Friction == 0.0f)
        return;
    for (Entity* other : orbiter.QueryNPCsType(orbiter.Type, orbiter.Variant))
    {
        const Vector2 d = orbiter.Position - other->Position;
        const float length = d.Length();
        // The query also returns the orbiter itself. The length test keeps two orbiters on the
        // same point from dividing by zero below.
        if (other == &orbiter || length <= 0.0f || length >= 100.0f)
            continue;
        // Loose orbiters push each other apart harder the closer they are: 40 apart at a friction
        // of 0.8 gives 60 * 0.003 / 0.8 = 0.225, falling to nothing at 100.
        orbiter.Velocity += d * ((100.0f - length) / length * 0.003f / orbiter.Friction);
    }
}

// Slot 2 leaves below 75 % of the boss's health, slot 1 below 50 %, every slot below 25 %.
bool Leaves(Entity_NPC& orbiter, Entity_NPC& boss)
{
    const float h = HealthFraction(boss);
    // Here all the slots go, so none is left to space out and the boss's count is not lowered.
    if (h < 0.25f)
        return true;
    // At 60 % health slot 2 leaves and the count drops from 3 to 2; at 45 % slot 1 follows and it
    // drops to 1. Circle sets the orbiter loose right after a true result, so each one is counted
    // off once.
    if ((h < 0.5f && orbiter.I1 > 0) || (h < 0.75f && orbiter.I1 == 2))
    {
        --boss.I1;
        return true;
    }
    return false;
}

void Circle(Entity_NPC& orbiter, Entity_NPC& boss)
{
    if (Leaves(orbiter, boss))
    {
        orbiter.State = kStateLoose;
        orbiter.AddVelocity(UnitOrZero(orbiter.Position - boss.Position) * 10.0f);
        return;
    }
    const int32_t c = boss.I1;
    // Keeps the division below away from zero when the count is 0.
    const int32_t k = c >= 2 ? c : 1;
    // A changed count moves the spots. Starting StateFrame at 25 makes the orbiter glide there: it
    // covers a sixth of the gap at first, and more each frame as UpdateOrbiter counts the timer
    // down to zero.
    if (c != orbiter.I2)
    {
        orbiter.StateFrame = kRespaceFrames;
        orbiter.I2 = c;
    }
    // Slots share the circle evenly and turn 2 degrees a frame, a full round in 180. With three
    // they sit at 0, 120 and 240; once slot 2 is gone the others sit at 0 and 180. The spacing
    // relies on the orbiters having the same age.
    const float a = static_cast<float>(orbiter.I1) / static_cast<float>(k) * 360.0f +
                    static_cast<float>(orbiter.GetFrameCount()) * 2.0f;
    const Vector2 spot = boss.Position + AtAngle(a) * kOrbitRadius;
    orbiter.Velocity = (spot - orbiter.Position) * (1.0f - static_cast<float>(orbiter.StateFrame) / 30.0f);
}

void LeaveTrail(Entity_NPC& orbiter)
{
    // Stands in for a zero friction, which would otherwise divide by zero below.
    const float friction = orbiter.Friction != 0.0f ? orbiter.Friction : 1.0f;
    const Vector2 push = RandomUnit() * (RandomFloat() * orbiter.Velocity.Length() * 0.4f / friction);
    if (Entity* trail = Spawn(EntEffect, EffectBombTrail, orbiter.Position, orbiter.Velocity * -0.5f + push, &orbiter, 1))
        trail->PositionOffset = Vector2(0.0f, -40.0f);
}

void UpdateOrbiter(Entity_NPC& orbiter)
{
    if (orbiter.State == Entity_NPC::kStateInit)
    {
        orbiter.SplatColor = ColorMod(0.0f, 0.0f, 0.0f, 0.8f, 0.5f, 0.0f, 0.5f);
        orbiter.PositionOffset.Y = -40.0f;
        orbiter.State = kStateCircling;
        // I2 is the boss's count as this orbiter last saw it. Circle starts a respacing when the
        // two differ.
        orbiter.I2 = kOrbiters;
    }
    Entity_NPC* boss = orbiter.GetParentNPC();
    if (orbiter.State == kStateLoose)
        Roam(orbiter);
    else if (orbiter.State == kStateCircling && boss != nullptr)
        Circle(orbiter, *boss);
    if (orbiter.StateFrame > 0)
        --orbiter.StateFrame;
    // Loose orbiters keep the boss as parent too, so its loss kills them as well as the circling
    // ones.
    if (boss == nullptr)
    {
        orbiter.Kill();
        return;
    }
    LeaveTrail(orbiter);
    orbiter.GetSprite().Play("Idle", false);
}

// --- The pillars -----------------------------------------------------------------------------

void UpdatePillar(Entity_NPC& pillar)
{
    pillar.State = kStateCircling;
    // Runs every frame a body is within 40, not once per pass. A dormant body is raised on the
    // first such frame, and once its state is no longer dormant the following frames heal it. Four
    // frames of a quarter each refill an empty body, and the min stops at its maximum.
    for (Entity* body : pillar.QueryNPCsType(NpcShadeHopper, CellHopperRevivable))
    {
        if ((body->Position - pillar.Position).Length() >= 40.0f)
            continue;
        auto* bodyNpc = static_cast<Entity_NPC*>(body);
        if (bodyNpc->State == kStateBodyDormant)
            bodyNpc->State = kStateBodyRising;
        else
            body->HitPoints = std::min(body->HitPoints + body->MaxHitPoints * 0.25f, body->MaxHitPoints);
    }
    if (pillar.CollidesWithGrid())
    {
        pillar.Remove();
        return;
    }
    ANM2& sprite = pillar.GetSprite();
    sprite.Play("Tessary Pillar", false);
    if (sprite.IsFinished("Tessary Pillar"))
        pillar.Remove();
}

} // namespace

// Any variant that is neither orbiter nor pillar is run as the boss.
void AI_Type409(Entity_NPC& npc)
{
    if (npc.Variant == OrbitBouncerOrbiter)
        UpdateOrbiter(npc);
    else if (npc.Variant == OrbitBouncerPillar)
        UpdatePillar(npc);
    else
        UpdateBoss(npc);
}

namespace {

// The initializer does the work: it registers the routine during static initialization, so nothing
// needs to call it. The variable itself is not read.
[[maybe_unused]] const bool kRegistered = NpcRoutineTable::Register(NpcOrbitBouncer, &AI_Type409);

} // namespace
