// A boss in a translucent skin that its circling guards keep invulnerable; once the last guard is
// gone it rises to the top wall, peels its skin off and slides along the wall spitting shots and
// firing lasers or throwing spiders. The guards circle it, then break away and chase the player.
#include <algorithm>
#include <cmath>

#include "Math/Random.h"
#include "ai/CharacterHelpers.h"
#include "ai/bosses/BossHelpers.h"
#include "ai/bosses/BossRoutines.h"
#include "core/Run.h"
#include "core/ids/MonsterIds.h"
#include "core/ids/SoundIds.h"
#include "entity/Entity_NPC.h"
#include "entity/NpcRoutineTable.h"
#include "entity/RoomServices.h"
#include "weapons/Entity_Laser.h"

using ZIRK::Math::Vector2;
using namespace CharacterHelpers;
using namespace BossHelpers;

namespace {

// Boss and guards share one entity type and reuse the numbers: 3 is the boss sliding and a guard
// orbiting, 4 the boss guarded and a guard chasing, 8 the boss spitting and a guard shooting.
// Variant 0 is the boss, and it must be checked before State means anything.
constexpr int32_t kStateSlide = 3;
constexpr int32_t kStateGuarded = 4;
constexpr int32_t kStateSpit = 8;
constexpr int32_t kStateLaser = 9;
constexpr int32_t kStatePeel = 16;
constexpr int32_t kGuardOrbit = 3;
constexpr int32_t kGuardChase = 4;
constexpr int32_t kGuardShot = 8;
constexpr float kOrbitRadius = 50.0f;
constexpr float kTwoPi = 6.2831853f;
constexpr float kDegrees = 0.017453292f;
constexpr uint64_t kInterpolationPass = static_cast<uint64_t>(EntityFlag::InterpolationUpdate);
constexpr uint64_t kBossTargetFlag = static_cast<uint64_t>(EntityFlag::NotTargetable);
constexpr uint64_t kGuardFlag = static_cast<uint64_t>(EntityFlag::NoBossHealthCount);
constexpr uint64_t kSlantedLaserFlags = 0x80000;

bool Finished(Entity_NPC& npc)
{
    return npc.GetSprite().IsFinished("");
}

void Sound(const Entity_NPC& npc, int32_t id, int32_t delay = 2)
{
    npc.PlaySound(id, 1.0f, delay, false, 1.0f);
}

// Tied to the game's frame counter and false during the interpolation pass or a pause, so an
// update that does not advance the game does not trigger the work.
bool EveryFourthGameFrame(const Entity_NPC& npc)
{
    return !npc.HasEntityFlags(kInterpolationPass) && !Run::IsPaused() && CurrentStepFacts().FrameCount % 4 == 0;
}

// Sets the alpha of every sprite layer rather than the entity's colour, which Shield uses for its
// hit flash.
void SetLayerAlpha(Entity_NPC& npc, float alpha)
{
    for (AnmLayerState& layer : npc.GetSprite().LayerStates)
        layer.Color.Tint[3] = alpha;
}

// The boss's own guards left in the room.
int32_t CountGuards(Entity_NPC& boss)
{
    int32_t count = 0;
    for (Entity* entity : boss.QueryNPCsType(NpcPeelingBoss, PeelingBossGuard))
        count += entity->GetParent() == &boss ? 1 : 0;
    return count;
}

// The starting value of the boss's I1. Any subtype not listed gets three guards, the spread boss
// among them.
int32_t GuardsFor(int32_t subtype)
{
    switch (subtype)
    {
    case PeelingBossSpiders: return 2;
    case PeelingBossStream: return 1;
    default: return 3;
    }
}

// Needs I1 set beforehand, since it is both the number of guards and the divisor of their angles:
// two guards start at 0 and half a turn, three at thirds. A count of zero skips the loop and so
// the division.
void SpawnGuards(Entity_NPC& boss)
{
    ColorMod faint;
    faint.SetTint(1.0f, 1.0f, 1.0f, 0.5f);
    for (int32_t k = 0; k < boss.I1; ++k)
    {
        const float a = static_cast<float>(k) / static_cast<float>(boss.I1) * kTwoPi;
        Entity_NPC* guard = SpawnNpc(NpcPeelingBoss, PeelingBossGuard,
                                     boss.Position + Vector2(std::cos(a), std::sin(a)) * kOrbitRadius, &boss);
        if (guard == nullptr)
            continue;
        guard->SetParent(&boss);
        // Stays on the guard until Orbit replaces it with a plain colour when the guard breaks
        // away.
        guard->SetColor(faint, -1, 255, false, true);
        // The guard's slot. It sets the angle in Orbit, and slot 0 of the spread boss is the one
        // that leaves by age in LeavesOrbit.
        guard->I1 = k;
    }
}

void SetUp(Entity_NPC& npc)
{
    npc.StateFrame = 0;
    if (npc.Variant == 0)
    {
        npc.SetEntityCollisionClass(EntityCollisionClass::PlayerObjects);
        npc.SetGridCollisionClass(EntityGridCollisionClass::Walls);
        npc.I1 = GuardsFor(npc.SubType);
        SpawnGuards(npc);
        // Not a place: the boss keeps its sideways push per frame here. Drift adds it to the
        // velocity, and its sign is the direction of the slide, to the right at first.
        npc.TargetPosition = Vector2(0.3f, 0.0f);
        SetLayerAlpha(npc, 0.5f);
        // Stays on while guards remain; Guarded clears it on the first frame without any.
        npc.AddEntityFlags(kBossTargetFlag);
        npc.State = kStateGuarded;
    }
    else
    {
        npc.AddEntityFlags(kGuardFlag);
        npc.SetGridCollisionClass(EntityGridCollisionClass::None);
        npc.SetEntityCollisionClass(EntityCollisionClass::PlayerOnly);
        npc.State = kGuardOrbit;
    }
    ColorMod splat;
    splat.SetTint(0.0f, 0.0f, 0.0f, 0.3f);
    splat.SetOffset(0.8f, 0.8f, 0.8f);
    npc.SplatColor = splat;
    npc.SetInvincible(true);
}

void RecountGuards(Entity_NPC& npc)
{
    // Counting stops for good once it reaches zero, so the boss cannot fall back to being guarded.
    // Because the count runs every fourth frame, the last guard's death may be noticed up to three
    // frames late.
    if (npc.I1 > 0 && EveryFourthGameFrame(npc))
        npc.I1 = CountGuards(npc);
}

// The skin, and the peeling, turn every hit of the frame away.
void Shield(Entity_NPC& npc)
{
    // Works by throwing away the damage collected this frame, so it has to run before the state
    // step. After the peeling, hits go through.
    if ((npc.State != kStateGuarded && npc.State != kStatePeel) || npc.GetFrameDamage() <= 0.0f)
        return;
    // The flash marks hits the guards are holding off. During the rise and the peeling, damage is
    // dropped without it.
    if (npc.State == kStateGuarded && npc.I1 > 0)
    {
        ColorMod flash = npc.GetSprite().GetColor();
        flash.SetA(0.2f);
        npc.SetColor(flash, 10, 1, false, true);
    }
    npc.ClearPendingDamage();
}

// Has two parts under one state: with guards left the boss wanders, and without any it rises to
// the top wall and then starts to peel.
void Guarded(Entity_NPC& npc)
{
    ANM2& sprite = npc.GetSprite();
    if (npc.I1 >= 1)
    {
        sprite.Play("IdleSkin", false);
        npc.Pathfinder.MoveRandomlyBoss(false);
        npc.Friction *= 0.9f;
        return;
    }
    npc.ClearEntityFlags(kBossTargetFlag);
    sprite.Play("AngrySkin", false);
    Sound(npc, SoundPeelingRise, 600);
    const int32_t frames = sprite.MainAnimation.GetFrameCount();
    // Progress through the rise animation from 0 to 1. An animation without frames counts as done,
    // which avoids dividing by zero.
    const float p = frames > 0 ? sprite.GetFramePosition() / static_cast<float>(frames) : 1.0f;
    // Fades the see-through skin to solid in step with the rise: 0.5 at the start, 0.75 halfway, 1
    // at the end.
    SetLayerAlpha(npc, 0.5f + 0.5f * p);
    // Covers the fraction p of what is left, not of the whole way, so the boss starts slowly and
    // speeds up. With 100 to go and p at 0.1 it moves 10; at p = 1 it lands on the line.
    npc.Position.Y += (RoomTopLeft().Y + 20.0f - npc.Position.Y) * p;
    if (Finished(npc))
    {
        sprite.Play("Peel", false);
        Sound(npc, SoundSkinPull);
        npc.State = kStatePeel;
    }
    npc.Friction *= 0.5f;
}

void Peel(Entity_NPC& npc)
{
    // The rise may end with p just short of 1, so full alpha is set here outright.
    SetLayerAlpha(npc, 1.0f);
    if (!Finished(npc))
        return;
    npc.State = kStateSlide;
    npc.StateFrame = 0;
    npc.SetEntityCollisionClass(EntityCollisionClass::PlayerObjects);
}

// Turns the slide toward the aim by changing signs only: the push keeps its size, while the speed
// grows by 10 to 15. A boss moving at -2 with its target to the right leaves at 12 to 17. A target
// straight above or below counts as right.
void TurnToward(Entity_NPC& npc, const Vector2& aim)
{
    const float sign = aim.X - npc.Position.X >= 0.0f ? 1.0f : -1.0f;
    npc.TargetPosition.X = sign * std::abs(npc.TargetPosition.X);
    npc.Velocity.X = sign * (std::abs(npc.Velocity.X) + 10.0f + 5.0f * RandomFloat());
    npc.GetSprite().Play("AngryNoSkin", false);
}

void Slide(Entity_NPC& npc)
{
    if (Finished(npc))
        npc.GetSprite().Play("IdleNoSkin", false);
    const Vector2 aim = npc.CalcTargetPosition(0.0f);
    // On a frame when the target is within 40 of the boss's height, there is a 1 in 40 chance of a
    // dash at it.
    if (std::abs(aim.Y - npc.Position.Y) < 40.0f && Random() % 40 == 0)
        TurnToward(npc, aim);
    // The increment is on the left, so it happens every frame. The first 61 frames of a slide
    // cannot start an attack; after that the chance is 1 in 60 a frame, split evenly between laser
    // and spit.
    if (npc.StateFrame++ > 60 && Random() % 60 == 0)
    {
        if ((Random() & 1) != 0)
        {
            npc.State = kStateLaser;
        }
        else
        {
            npc.State = kStateSpit;
            // Counts the stream's spread, so each spit starts again on the aim line.
            npc.V2.X = 0.0f;
        }
    }
}

// One shot of the zig-zag stream: each lies 7.5 degrees further from the aim line than the one
// before, the side flipping with the game frame.
void StreamShot(Entity_NPC& npc)
{
    const float side = npc.IsFrame(4, 0) ? 1.0f : -1.0f;
    // Maps the spread to an angle around the aim line. At V2.X = 0 s is 0.5 and 120 * 0.5 - 60
    // gives 0 degrees; at 0.25 s is 0.625 or 0.375, which gives 15 degrees to one side or the
    // other.
    const float s = 0.5f + 0.5f * npc.V2.X * side;
    const Vector2 v = UnitOrZero(npc.CalcTargetPosition(0.0f) - npc.Position).Rotated(120.0f * s - 60.0f) * 10.0f;
    Entity_NPC::ProjectileParams params;
    params.FallingAccelModifier = -0.1f;
    npc.FireProjectiles(npc.Position + npc.Velocity, v, 0, params);
    Sound(npc, SoundPeelingSpit);
    npc.V2.X += 0.125f;
}

void Spit(Entity_NPC& npc)
{
    ANM2& sprite = npc.GetSprite();
    sprite.Play("SpitNoSkin", false);
    if (npc.SubType == PeelingBossStream)
    {
        // The stream lasts from the Shoot event to the Stop event of the animation, one shot every
        // second game frame. The other forms fire once, on the frame of the Shoot event.
        if (sprite.WasEventTriggered("Shoot") && !sprite.WasEventTriggered("Stop") && !npc.HasEntityFlags(kInterpolationPass) &&
            !Run::IsPaused() && CurrentStepFacts().FrameCount % 2 == 0)
            StreamShot(npc);
    }
    else if (sprite.IsEventTriggered("Shoot"))
    {
        npc.FireProjectiles(npc.Position + npc.Velocity, Vector2(0.0f, 10.0f), 5, Entity_NPC::ProjectileParams());
        Sound(npc, SoundPeelingSpit);
    }
    if (Finished(npc))
    {
        npc.State = kStateSlide;
        // Restarts the wait in Slide, so two attacks cannot follow each other directly.
        npc.StateFrame = 0;
    }
}

void ThrowSpiders(Entity_NPC& npc)
{
    Entity* target = npc.GetPlayerTarget();
    // Spiders land halfway between boss and player, or around the boss itself when there is no
    // target.
    const Vector2 middle = target != nullptr ? (npc.Position + target->Position) * 0.5f : npc.Position;
    Entity_NPC::ThrowSpider(npc.Position, &npc, FreeSpotNear(middle, 0.0f), false, -50.0f);
    // The first spider is certain and the second comes half the time, landing within 50 of the
    // same midpoint. That spot is clamped into the room before a free place is sought, since the
    // random offset may point through a wall.
    if ((Random() & 1) != 0)
        return;
    const float r = 50.0f * RandomFloat();
    const float b = RandomFloat() * kTwoPi;
    const Vector2 spot = ClampIntoRoom(middle + Vector2(std::cos(b), std::sin(b)) * r, 0.0f);
    Entity_NPC::ThrowSpider(npc.Position, &npc, FreeSpotNear(spot, 0.0f), false, -50.0f);
}

void Beam(Entity_NPC& npc, float angle, uint64_t tearFlags)
{
    Entity_Laser* laser = ShootAngle(1, npc.Position, angle, 10, Vector2(0.0f, -50.0f), &npc);
    if (laser == nullptr)
        return;
    laser->DepthOffset = 3000.0f;
    if (tearFlags != 0)
        laser->SetTearFlags(tearFlags);
    laser->Update();
}

// The subtype picks what the Shoot event does: spiders, two beams, or a single one. Angle 90 is
// straight down, so 135 and 45 slant evenly to the left and right of it.
void Laser(Entity_NPC& npc)
{
    ANM2& sprite = npc.GetSprite();
    sprite.Play("LaserNoSkin", false);
    if (sprite.IsEventTriggered("Shoot"))
    {
        if (npc.SubType == PeelingBossSpiders)
        {
            ThrowSpiders(npc);
        }
        else if (npc.SubType == PeelingBossStream)
        {
            Beam(npc, 135.0f, kSlantedLaserFlags);
            Beam(npc, 45.0f, kSlantedLaserFlags);
        }
        else
        {
            Beam(npc, 90.0f, 0);
        }
        Sound(npc, SoundPeelingLaser);
    }
    if (Finished(npc))
    {
        npc.State = kStateSlide;
        npc.StateFrame = 0;
    }
}

// The room's edge holds a walls-class entity back without a contact normal: being held at the
// edge in the way it drifts counts as touching the side wall too.
bool TouchedSideWall(const Entity_NPC& npc)
{
    if (!npc.CollidesWithGrid())
        return false;
    if (std::abs(npc.GetGridCollisionNormal().X) > 0.5f)
        return true;
    const float way = npc.TargetPosition.X < 0.0f ? -1.0f : 1.0f;
    // Takes a step of one unit in the drift direction and sees whether the clamp undoes it. On a
    // right edge at 600, 601 comes back as 600, equal to the position; away from the edge the step
    // survives and the two differ.
    return ClampIntoRoom(npc.Position + Vector2(way, 0.0f), 0.0f).X == npc.Position.X;
}

// The skinless boss slides along the top wall and turns back at the side walls.
void Drift(Entity_NPC& npc)
{
    npc.Velocity += npc.TargetPosition;
    if (TouchedSideWall(npc))
    {
        // Turning the push also turns the probe in TouchedSideWall, which then points away from
        // this wall and stops matching. The extra 15 pushes, 4.5 at a push of 0.3, get the boss
        // moving the new way.
        npc.TargetPosition = npc.TargetPosition * -1.0f;
        npc.Velocity += npc.TargetPosition * 15.0f;
    }
}

void StepBoss(Entity_NPC& npc)
{
    // The order matters: the count is refreshed first, then Shield and Guarded both act on the
    // same I1.
    RecountGuards(npc);
    Shield(npc);
    switch (npc.State)
    {
    case kStateGuarded: Guarded(npc); break;
    case kStatePeel: Peel(npc); break;
    case kStateSlide: Slide(npc); break;
    case kStateSpit: Spit(npc); break;
    case kStateLaser: Laser(npc); break;
    default: break;
    }
    // Tested after the switch, so a slide that Peel has just begun already drifts on this frame.
    if (npc.State == kStateSlide || npc.State == kStateSpit || npc.State == kStateLaser)
        Drift(npc);
    npc.Friction *= 0.96f;
    // Holds the boss on a line below the top wall from the peeling on, undoing any vertical
    // movement its velocity caused.
    if (npc.State != kStateGuarded)
        npc.Position.Y = RoomTopLeft().Y + 30.0f;
}

// The slots around the boss: thirds, widening to halves for the three-guard boss between ages 90
// and 150; the boss's own count for the others, never fewer than one slot.
float OrbitSlots(const Entity_NPC& guard, const Entity_NPC& boss)
{
    if (boss.SubType != PeelingBossSpread)
        return static_cast<float>(std::max(boss.I1, 1));
    const int32_t age = guard.GetFrameCount();
    if (age >= 150)
        return 2.0f;
    // At age 120 there are 2.5 slots, which puts guards 1 and 2 at 144 and 288 degrees before the
    // common turn. At 150 they stand at 180 and 360, opposite each other, closing the gap guard 0
    // leaves after age 90.
    if (age > 90)
        return 3.0f - static_cast<float>(age - 90) / 60.0f;
    return 3.0f;
}

// Guards of the other forms all leave after age 90. Of the spread boss's guards only slot 0 leaves
// by age; the rest go once fewer than three remain in the room. A guard that has merely broken
// away still counts, so it takes a loss to release them. Without a boss the defaults make the
// guard leave at once.
bool LeavesOrbit(const Entity_NPC& guard, const Entity_NPC* boss)
{
    const int32_t subtype = boss != nullptr ? boss->SubType : PeelingBossSpread;
    const int32_t guards = boss != nullptr ? boss->I1 : 0;
    return ((guard.I1 == 0 || subtype != PeelingBossSpread) && guard.GetFrameCount() > 90) ||
           (guards < 3 && subtype == PeelingBossSpread);
}

void Orbit(Entity_NPC& npc)
{
    npc.GetSprite().Play("Float", false);
    Entity_NPC* boss = Entity_NPC::From(npc.GetParent());
    if (boss != nullptr)
    {
        const float slots = OrbitSlots(npc, *boss);
        // Uses the room's frame count rather than the guard's age, so all guards turn together, 2
        // degrees a frame.
        const float angle = (static_cast<float>(npc.I1) / slots * 360.0f +
                             2.0f * static_cast<float>(ActiveRoom().RoomFrameCount()) - 40.0f) *
                            kDegrees;
        npc.Position = boss->Position + Vector2(std::cos(angle), std::sin(angle)) * kOrbitRadius;
    }
    npc.Friction *= 0.5f;
    // An orbiting guard only flashes when hit and the damage is dropped. It can be hurt once it
    // has broken away.
    if (npc.GetFrameDamage() > 0.0f)
    {
        npc.SetColor(ColorMod::FromRGBAByteOffset(1.0f, 1.0f, 1.0f, 0.2f, 0, 0, 0), 10, 1, false, true);
        npc.ClearPendingDamage();
    }
    if (!LeavesOrbit(npc, boss))
        return;
    npc.State = kGuardChase;
    npc.SetColor(ColorMod(), -1, 255, false, true);
    npc.SetEntityCollisionClass(EntityCollisionClass::All);
}

void Chase(Entity_NPC& npc)
{
    const Vector2 d = npc.CalcTargetPosition(0.0f) - npc.Position;
    Entity* target = npc.GetPlayerTarget();
    const Vector2 targetVelocity = target != nullptr ? target->Velocity : Vector2();
    npc.GetSprite().Play("FloatChase", false);
    // Leads the target by an amount that grows with distance: at 100 away, a target speed of 2
    // shifts the aim by 100. Only the direction is kept, so the push is 0.5 however far that goes.
    npc.Velocity += UnitOrZero(d + targetVelocity * 0.5f * d.Length()) * 0.5f;
    npc.GetSprite().FlipX = npc.Velocity.X > 0.0f;
    npc.Friction *= 0.95f;
    // Shoots at the earliest after 91 frames of chasing, within 200 of the target, at 1 in 50 a
    // frame. GuardShot zeroes the counter when it hands back to the chase.
    if (npc.StateFrame++ > 90 && d.Length() < 200.0f && Random() % 50 == 0)
    {
        npc.State = kGuardShot;
        // Aims where the target will be in five frames at its present speed: 20 units ahead at a
        // speed of 4.
        const Vector2 toward = target != nullptr ? target->Position + target->Velocity * 5.0f : npc.Position;
        npc.FireProjectiles(npc.Position, UnitOrZero(toward - npc.Position) * 10.0f, 0, Entity_NPC::ProjectileParams());
    }
}

// The shot was already fired by Chase on the way in. This state only slows the guard until the
// animation ends.
void GuardShot(Entity_NPC& npc)
{
    npc.GetSprite().Play("Chase", false);
    if (Finished(npc))
    {
        npc.State = kGuardChase;
        npc.StateFrame = 0;
    }
    npc.Friction *= 0.5f;
}

// A killed boss leaves the room before its guards look, and their reference to it then reads null:
// a guard its boss spawned counts that as the boss's death. One placed on its own has no boss to lose.
bool BossIsDown(const Entity_NPC& guard)
{
    const Entity* boss = guard.GetParent();
    if (boss != nullptr)
        return boss->IsDead();
    return guard.SpawnerType == NpcPeelingBoss && guard.SpawnerVariant == 0;
}

void StepGuard(Entity_NPC& npc)
{
    switch (npc.State)
    {
    case kGuardOrbit: Orbit(npc); break;
    case kGuardChase: Chase(npc); break;
    case kGuardShot: GuardShot(npc); break;
    default: break;
    }
    // Guards do not collide with the grid, so this keeps them in: 30 % of the overshoot is taken
    // back each frame, 6 units for a guard 20 outside. Orbiting guards are exempt because Orbit
    // places them directly.
    if (npc.State != kGuardOrbit)
        npc.Position += (ClampIntoRoom(npc.Position, 0.0f) - npc.Position) * 0.3f;
    if (BossIsDown(npc))
        npc.Kill();
}

} // namespace

void AI_Type260(Entity_NPC& npc)
{
    if (npc.State == Entity_NPC::kStateInit)
    {
        SetUp(npc);
        return;
    }
    // Ends the invincibility SetUp gave for the first frame. From here on Shield and Orbit turn
    // hits away by clearing the damage instead.
    npc.SetInvincible(false);
    if (npc.Variant == 0)
        StepBoss(npc);
    else
        StepGuard(npc);
}

namespace {

[[maybe_unused]] const bool kRegistered = NpcRoutineTable::Register(NpcPeelingBoss, &AI_Type260);

} // namespace
