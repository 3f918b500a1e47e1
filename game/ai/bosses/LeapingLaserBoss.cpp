// The leaping laser boss: it walks the grid axes, fires spreads that lead the player, charges,
// and leaps while casting four beams in a cross. Its base form charges and splits into two
// smaller copies at half health; its other form never charges but casts its beams more often,
// sometimes turned by 45 degrees or sweeping round.
#include <algorithm>
#include <cmath>

#include "Math/Random.h"
#include "animation/ColorMod.h"
#include "ai/CharacterHelpers.h"
#include "ai/bosses/BossHelpers.h"
#include "ai/bosses/BossRoutines.h"
#include "core/Run.h"
#include "core/ids/EffectIds.h"
#include "core/ids/EntityTypeIds.h"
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

// AI_Type81 dispatches on these values; apart from the init state, a value outside this set sends
// the boss back to walking.
constexpr int32_t kStateWalk = 4;
constexpr int32_t kStateSpread = 8;
constexpr int32_t kStateCharge = 9;
constexpr int32_t kStateLeap = 10;
constexpr int32_t kStateSweepLeap = 11;
constexpr int32_t kStateSplit = 13;
constexpr float kDegreesToRadians = 3.14159265f / 180.0f;
constexpr float kCopyScale = 0.75f;

// A copy is known by its spawner being of its own type, because SpawnHalf passes the splitting
// boss as the spawner. Copies fail the split test in AI_Type81, so the splitting stops after one
// generation.
bool IsCopy(const Entity_NPC& npc)
{
    return npc.SpawnerType == npc.Type;
}

// Without a target the velocity is zero, so the lead that Spread and Charge add to their aim
// vanishes.
Vector2 TargetVelocityOf(Entity_NPC& npc)
{
    const Entity* target = npc.GetPlayerTarget();
    return target != nullptr ? target->Velocity : Vector2();
}

void PlayGlobal(const Entity_NPC& npc, int32_t sound)
{
    Run::PlaySound(sound, 1.0f, 2, false, ChampionPitch(npc));
}

int32_t LeapState()
{
    return Random() % 4 == 0 ? kStateSweepLeap : kStateLeap;
}

void Walk(Entity_NPC& npc)
{
    npc.Pathfinder.MoveRandomlyAxisAligned(1.0f, false);
    npc.AnimWalkFrame("Walk", "Walk", 3.0f);
    // A full-size boss gets past this line on one frame in three, a copy on every frame. The odds
    // below are therefore per frame for copies and a third of that for the boss: the 1 in 80
    // charge becomes about 1 in 240.
    if (!IsCopy(npc) && Random() % 3 != 0)
        return;
    const Vector2 d = TargetPositionOf(npc) - npc.Position;
    if (npc.Variant == LeapingLaserBase && Random() % 80 == 0)
    {
        PlayGlobal(npc, SoundChargeBellow);
        npc.State = kStateCharge;
        npc.StateFrame = 0;
        return;
    }
    if (npc.Variant == LeapingLaserCaster)
    {
        // Within 20 of the boss's row or column the target stands close to the path of an upright
        // cross, so the likelier roll is kept for that case. The 1 in 200 roll ignores position
        // and distance.
        const bool aligned = std::abs(d.X) < 20.0f || std::abs(d.Y) < 20.0f;
        const bool aimed = Random() % 20 == 0 && aligned && d.Length() < 400.0f;
        if (aimed || Random() % 200 == 0)
        {
            PlayGlobal(npc, SoundChargeBellow);
            npc.State = LeapState();
            npc.StateFrame = 0;
            return;
        }
    }
    if (Random() % 20 == 0 && d.Length() < 230.0f)
    {
        npc.State = kStateSpread;
        npc.StateFrame = 0;
        npc.GetSprite().FlipX = d.X < 0.0f;
    }
}

void Spread(Entity_NPC& npc)
{
    ANM2& sprite = npc.GetSprite();
    sprite.Play("Attack1", false);
    ++npc.StateFrame;
    // The two events fire different projectile modes, 2 and then 4. An event frame returns early,
    // so the check for the animation's end waits for a later frame.
    const bool first = sprite.IsEventTriggered("Shoot");
    if (first || sprite.IsEventTriggered("Shoot2"))
    {
        PlayGlobal(npc, first ? SoundBossGurgle : SoundBossRoar);
        // The aim leads by ten frames of the target's velocity: a target moving right at 4 a frame
        // is aimed at 40 units ahead. Only the direction is kept, so the shot speed is 8.2 at any
        // distance.
        const Vector2 a = TargetPositionOf(npc) + TargetVelocityOf(npc) * 10.0f - npc.Position;
        npc.FireProjectiles(npc.Position, UnitOrZero(a) * 8.2f, first ? 2 : 4, Entity_NPC::ProjectileParams());
        return;
    }
    if (!sprite.IsFinished(""))
        return;
    if (npc.Variant == LeapingLaserCaster && Random() % 3 == 0)
    {
        npc.PlaySound(SoundChargeBellow, 1.0f, 2, false, 1.0f);
        npc.State = LeapState();
        npc.StateFrame = 0;
        npc.V1.X = 0.0f;
        return;
    }
    npc.State = kStateWalk;
}

void Charge(Entity_NPC& npc)
{
    ANM2& sprite = npc.GetSprite();
    // StateFrame 0 marks the first frame of the charge. It is raised at once so that the wind-up
    // starts a single time and the running animation follows when it ends.
    if (npc.StateFrame == 0)
    {
        sprite.Play("ChargeStart", false);
        ++npc.StateFrame;
    }
    else if (sprite.IsFinished(""))
    {
        sprite.Play("Charge", false);
    }
    if (sprite.IsPlaying("Charge"))
    {
        const Vector2 a = npc.CalcTargetPosition(0.0f) + TargetVelocityOf(npc) * 10.0f - npc.Position;
        // Dividing by friction makes the push larger as friction falls: at 0.8 it is 1.4 / 0.8 =
        // 1.75. The test guards against dividing by zero.
        if (npc.Friction != 0.0f)
            npc.Velocity += UnitOrZero(a) * (1.4f / npc.Friction);
        npc.V1.X += npc.GetFrameDamage();
        sprite.FlipX = a.X < 0.0f;
    }
    // V1.X sums the damage taken while charging, and more than an eighth of full health ends the
    // charge in a leap: with 400 health, anything above 50. Charge has no time limit of its own,
    // so an undamaged boss keeps charging. The sum is cleared for the next charge.
    if (npc.V1.X > npc.MaxHitPoints * 0.125f)
    {
        npc.State = kStateLeap;
        npc.StateFrame = 0;
        npc.V1.X = 0.0f;
    }
}

// The leap's push toward the target, between 8 and 15 long; none toward a target underfoot.
Vector2 LeapPush(const Vector2& from, const Vector2& target)
{
    // A twentieth of the distance is the raw push: 400 away gives 20, cut to 15, and 100 away
    // gives 5, raised to 8. The zero test must come before the divisions by length.
    const Vector2 j = (ClampIntoRoom(target, 100.0f) - from) * 0.05f;
    const float length = j.Length();
    if (length == 0.0f)
        return j;
    if (length < 8.0f)
        return j * (8.0f / length);
    if (length > 15.0f)
        return j * (15.0f / length);
    return j;
}

// Brings an angle into -180 to 180: the fourth beam of an upright cross, at 270, becomes -90.
float WrapDegrees(float angle)
{
    while (angle > 180.0f)
        angle -= 360.0f;
    while (angle < -180.0f)
        angle += 360.0f;
    return angle;
}

void CastCross(Entity_NPC& npc)
{
    // One sign is drawn for the whole cross, so all four beams sweep the same way.
    const float s = (Random() & 1) != 0 ? -1.0f : 1.0f;
    const bool sweeping = npc.State == kStateSweepLeap;
    // During its first 60 frames the caster's plain leap is turned without fail; after that it is
    // an even chance. A sweeping cross starts upright.
    const bool diagonal = npc.Variant == LeapingLaserCaster && !sweeping &&
                          ((Random() & 1) == 0 || npc.GetFrameCount() < 60);
    const int32_t timeout = sweeping ? 50 : 30;
    for (int i = 0; i < 4; ++i)
    {
        const float angle = WrapDegrees(static_cast<float>(i) * 90.0f + (diagonal ? 45.0f : 0.0f));
        const float radians = angle * kDegreesToRadians;
        // Sweeping beams start at the boss's own position; fixed ones start 20 higher and 10 out
        // along their own direction.
        const Vector2 origin = sweeping ? npc.Position
                                        : npc.Position + Vector2(0.0f, -20.0f) +
                                              Vector2(std::cos(radians), std::sin(radians)) * 10.0f;
        Entity_Laser* laser = ShootAngle(1, origin, angle, timeout, Vector2(0.0f, -20.0f), &npc);
        if (laser == nullptr)
            continue;
        laser->DepthOffset = -10.0f;
        if (sweeping)
            laser->SetActiveRotation(30, 90.0f * s, 2.0f * s, false);
        laser->Update();
    }
}

void Leap(Entity_NPC& npc)
{
    ANM2& sprite = npc.GetSprite();
    sprite.Play(npc.State == kStateSweepLeap ? "Attack2Alt" : "Attack2", false);
    if (sprite.IsEventTriggered("Shoot2"))
    {
        // TargetPosition holds the push vector during a leap, not a place in the room. V1.Y is its
        // strength, falling by 0.2 a frame from 1 to 0, so the pushes add up to about three times
        // the vector (1 + 0.8 + 0.6 + 0.4 + 0.2).
        npc.TargetPosition = LeapPush(npc.Position, TargetPositionOf(npc));
        npc.V1.Y = 1.0f;
        sprite.FlipX = npc.TargetPosition.X < 0.0f;
    }
    else if (sprite.WasEventTriggered("Shoot2") && npc.V1.Y > 0.0f)
    {
        npc.Velocity += npc.TargetPosition * npc.V1.Y;
        npc.V1.Y = std::max(npc.V1.Y - 0.2f, 0.0f);
    }
    ++npc.StateFrame;
    if (sprite.IsEventTriggered("Shoot"))
    {
        CastCross(npc);
        return;
    }
    if (sprite.IsFinished(""))
        npc.State = kStateWalk;
}

void SpawnHalf(Entity_NPC& npc, const Vector2& offset)
{
    auto* copy = Entity_NPC::From(ActiveRoom().Spawn(npc.Type, npc.Variant, npc.Position + offset, Vector2(),
                                                              &npc, 0, Random()));
    if (copy == nullptr)
        return;
    // The records draw every kind at scale 1, so the sprite shrinks with the copy.
    copy->SetScale(kCopyScale);
    // Only the current health is halved here, not MaxHitPoints, from which Charge works out its
    // damage threshold.
    copy->HitPoints *= 0.5f;
}

void Split(Entity_NPC& npc)
{
    // Split once: a boss that already split lies dead until its death is handled.
    if (npc.IsDead())
        return;
    npc.GetSprite().Play("Split", false);
    ++npc.StateFrame;
    npc.SetEntityCollisionClass(EntityCollisionClass::None);
    if (!npc.GetSprite().IsFinished(""))
        return;
    npc.PlaySound(SoundMonsterSummon, 2.0f, 2, false, 1.0f);
    const ColorMod black(0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f);
    for (const float rotation : {-30.0f, 0.0f, 30.0f})
    {
        Entity* poof = Spawn(EntEffect, EffectPoof, npc.Position, Vector2(), &npc, 3);
        if (poof == nullptr)
            continue;
        poof->SetColor(black, -1, 255, false, true);
        poof->SetRotation(rotation);
    }
    SpawnHalf(npc, Vector2(30.0f, -20.0f));
    SpawnHalf(npc, Vector2(-30.0f, -20.0f));
    // The boss dies last because the poofs and both halves take their position and spawner from
    // it.
    npc.Kill();
}

void StartSplit(Entity_NPC& npc)
{
    npc.PlaySound(SoundSlidingSpitterDeath, 1.0f, 2, false, 1.0f);
    npc.State = kStateSplit;
    npc.StateFrame = 0;
    // A single blow may take the boss from above half health to below zero. Health is raised to at
    // least 1 and the death called off, so the split still plays out.
    npc.HitPoints = std::max(npc.HitPoints, 1.0f);
    npc.CancelDeath();
}

} // namespace

void AI_Type81(Entity_NPC& npc)
{
    if (npc.State == Entity_NPC::kStateInit)
    {
        npc.State = kStateWalk;
        return;
    }
    npc.Friction *= 0.8f;
    // This runs before the dispatch, so a split cuts into any other state and its first step
    // happens on the same frame. Exactly half health does not trigger it.
    if (HealthFraction(npc) < 0.5f && !IsCopy(npc) && npc.Variant == LeapingLaserBase && npc.State != kStateSplit)
        StartSplit(npc);
    if (npc.State == kStateWalk)
        Walk(npc);
    else if (npc.State == kStateSpread)
        Spread(npc);
    else if (npc.State == kStateCharge)
        Charge(npc);
    else if (npc.State == kStateLeap || npc.State == kStateSweepLeap)
        Leap(npc);
    else if (npc.State == kStateSplit)
        Split(npc);
    else
        npc.State = kStateWalk;
}

namespace {

// The initialiser runs at program start for its side effect, entering the routine in the table;
// the value itself is not read.
[[maybe_unused]] const bool kRegistered = NpcRoutineTable::Register(NpcLeapingLaserBoss, &AI_Type81);

} // namespace
