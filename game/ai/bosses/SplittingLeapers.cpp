// A boss fought over three generations: the leaper walks, attacks and leaps onto its target; when
// killed it plays its split and becomes two halves that walk and attack, each of which becomes two
// quarters that wander and fire four ways, each of which leaves a hopper behind.
#include <cmath>

#include "Math/Random.h"
#include "ai/CharacterHelpers.h"
#include "ai/bosses/BossHelpers.h"
#include "ai/bosses/BossRoutines.h"
#include "core/Run.h"
#include "core/ids/MonsterIds.h"
#include "core/ids/SoundIds.h"
#include "core/ids/SplittingBossIds.h"
#include "entity/Entity_NPC.h"
#include "entity/NpcRoutineTable.h"
#include "entity/RoomServices.h"

using ZIRK::Math::Vector2;
using namespace CharacterHelpers;
using namespace BossHelpers;

namespace {

// A state's first update is the one with StateFrame 1. Idling sets it to zero and AI_Type74 adds
// one at the end of the update; code that enters a state before the generation's own routine runs
// sets 1 itself.
constexpr int32_t kStateIdle = 3;
constexpr int32_t kStateWalk = 4;
constexpr int32_t kStateLeapUp = 6;
constexpr int32_t kStateComeDown = 7;
constexpr int32_t kStateAttack = 8;
constexpr int32_t kStateSplit = 16;
// Shared by the attacks, the landing and InMoveWindow, so the push stops on the frame the blow
// falls. Changing it moves both.
constexpr int32_t kAttackFrame = 23;
constexpr int32_t kModeEight = 8;
constexpr int32_t kModeRing = 9;
constexpr int32_t kModeAxes = 6;

bool IsLeaper(const Entity_NPC& npc)
{
    return npc.Type == NpcSplittingLeaperBoss;
}

bool IsQuarter(const Entity_NPC& npc)
{
    return npc.Type == NpcSplittingLeaperQuarter;
}

void SetUp(Entity_NPC& npc)
{
    // The later generations come out of the split ready to act.
    if (!IsLeaper(npc))
        npc.ClearEntityFlags(EntityFlag::Appearing);
    npc.SplatColor = ColorMod(0.5f, 0.0f, 0.0f, 0.5f, 0.5f, 0.6f, 0.5f);
    npc.State = kStateIdle;
}

// Has to run before the generation's routine, which then acts on the new state in the same update.
// The split is left out because Split watches its own animation and ends with the kill.
void EndFinishedState(Entity_NPC& npc)
{
    if (npc.State == kStateSplit || !npc.GetSprite().IsFinished(""))
        return;
    if (IsLeaper(npc) && npc.State == kStateLeapUp)
    {
        npc.State = kStateComeDown;
        // ComesDown runs later in this same update and starts its animation at 1, not at zero.
        npc.StateFrame = 1;
        return;
    }
    npc.State = kStateIdle;
}

// The killing blow starts the split instead; the NPC stands untouchable until it is done.
void InterceptDeath(Entity_NPC& npc)
{
    // Split kills the NPC while the state is still kStateSplit. Without the second test that death
    // would be cancelled too and the split would begin again.
    if (!npc.IsDead() || npc.State == kStateSplit)
        return;
    npc.AddEntityFlags(EntityFlag::StatusImmune);
    npc.CancelDeath();
    npc.SetEntityCollisionClass(EntityCollisionClass::None);
    npc.State = kStateSplit;
    npc.StateFrame = 1;
    npc.SetInvincible(true);
}

void SpawnNextGeneration(Entity_NPC& npc)
{
    if (IsQuarter(npc))
    {
        if (Entity* hopper = Spawn(NpcSadHopper, 0, npc.Position, Vector2(), &npc))
            hopper->ClearEntityFlags(EntityFlag::Appearing);
        return;
    }
    // A leaper sends two halves apart at 12, and a half sends two quarters apart at 8. One leaper
    // thus comes to two halves, four quarters and, through the branch above, four hoppers.
    const int32_t next = IsLeaper(npc) ? NpcSplittingLeaperHalf : NpcSplittingLeaperQuarter;
    const float speed = IsLeaper(npc) ? 12.0f : 8.0f;
    // The appear sequence runs before the routine's set-up, so the split clears it here too.
    for (const float vx : {-speed, speed})
    {
        if (Entity* child = Spawn(next, 0, npc.Position, Vector2(vx, 0.0f), &npc))
            child->ClearEntityFlags(EntityFlag::Appearing);
    }
}

void Split(Entity_NPC& npc)
{
    ANM2& sprite = npc.GetSprite();
    // The animation is changed before the finished check below, so the end of an earlier one is
    // not taken for the end of the split.
    if (npc.StateFrame == 1)
        MakeCurrent(sprite, IsQuarter(npc) ? "Death" : "Split");
    if (!sprite.IsFinished(""))
        return;
    Run::PlaySound(SoundSplitBurst, 1.0f, 2, false, 1.0f);
    SpawnNextGeneration(npc);
    // Comes after the spawning, and gets past InterceptDeath because the state is left at
    // kStateSplit.
    npc.Kill();
}

void PushAlong(Entity_NPC& npc)
{
    if ((npc.V1.X != 0.0f || npc.V1.Y != 0.0f) && npc.Friction != 0.0f)
        npc.Velocity += npc.V1 / npc.Friction;
}

// Both ends are left out: from 4 means frames 5 to 22, from 10 means 11 to 22.
bool InMoveWindow(const Entity_NPC& npc, int32_t from)
{
    return npc.StateFrame > from && npc.StateFrame < kAttackFrame;
}

// Walk or attack toward the target at the speed a coin toss gives.
void WalkOrAttackToward(Entity_NPC& npc, const Vector2& d)
{
    const bool attack = (Random() & 1u) == 0;
    npc.State = attack ? kStateAttack : kStateWalk;
    npc.V1 = UnitOrZero(d) * (attack ? 0.4f : 1.5f);
}

void LeaperIdles(Entity_NPC& npc, const Vector2& d)
{
    npc.GetSprite().Play("Idle", false);
    npc.StateFrame = 0;
    const float r = d.Length();
    // At 250 or more it leaps for certain, from 180 up to 250 one time in five, and below 180 it
    // walks or attacks.
    const bool leap = r >= 250.0f || (r >= 180.0f && Random() % 5 == 0);
    if (!leap)
    {
        WalkOrAttackToward(npc, d);
        return;
    }
    npc.State = kStateLeapUp;
    npc.V1 = UnitOrZero(d) * 3.0f;
}

void Walks(Entity_NPC& npc, float volume)
{
    if (npc.StateFrame == 1)
        MakeCurrent(npc.GetSprite(), "Walk");
    if (npc.StateFrame == 22)
        npc.PlaySound(SoundBossLand, volume, 2, false, 1.0f);
}

// Damps what speed is left before the push of LeaperActs sets in at frame 11, then turns
// collisions off from frame 17. They stay off until ComesDown lands.
void LeapsUp(Entity_NPC& npc)
{
    if (npc.StateFrame == 1)
        MakeCurrent(npc.GetSprite(), "JumpUp");
    if (npc.StateFrame < 10)
        npc.Friction *= 0.6f;
    if (npc.StateFrame >= 17)
        npc.SetEntityCollisionClass(EntityCollisionClass::None);
}

// Goes on pushing along the V1 chosen at take-off, so a target that moves meanwhile is not
// followed. "JumpDown" must still be playing at frame 23: an earlier end would send it to idle
// with collisions off and no shockwave.
void ComesDown(Entity_NPC& npc)
{
    if (npc.StateFrame == 1)
        MakeCurrent(npc.GetSprite(), "JumpDown");
    if (npc.StateFrame < kAttackFrame)
    {
        PushAlong(npc);
        npc.SetEntityCollisionClass(EntityCollisionClass::None);
        return;
    }
    npc.SetEntityCollisionClass(EntityCollisionClass::All);
    if (npc.StateFrame != kAttackFrame)
        return;
    ActiveRoom().StartRoomShockwave(npc.Position, 0.04f, 13, 0.025f);
    npc.PlaySound(SoundBossLand, 1.2f, 2, false, 1.0f);
    npc.FireProjectiles(npc.Position + Vector2(0.0f, 25.0f), Vector2(10.0f, 12.0f), kModeRing,
                        Entity_NPC::ProjectileParams());
}

void LeaperAttacks(Entity_NPC& npc)
{
    if (npc.StateFrame == 1)
        MakeCurrent(npc.GetSprite(), "Attack");
    if (npc.StateFrame != kAttackFrame)
        return;
    npc.PlaySound(SoundBossLand, 1.0f, 2, false, 1.0f);
    npc.FireProjectiles(npc.Position + Vector2(0.0f, 25.0f), Vector2(10.0f, 0.0f), kModeEight,
                        Entity_NPC::ProjectileParams());
}

void LeaperActs(Entity_NPC& npc, const Vector2& d)
{
    switch (npc.State)
    {
    case kStateIdle:
        LeaperIdles(npc, d);
        break;
    case kStateWalk:
        Walks(npc, 0.8f);
        break;
    case kStateLeapUp:
        LeapsUp(npc);
        break;
    case kStateComeDown:
        ComesDown(npc);
        break;
    case kStateAttack:
        LeaperAttacks(npc);
        break;
    default:
        break;
    }
    // The coming down is not listed because ComesDown pushes for itself. A state chosen by idling
    // in this update has StateFrame zero and so gets no push yet.
    const bool walking = (npc.State == kStateWalk || npc.State == kStateAttack) && InMoveWindow(npc, 4);
    if (walking || (npc.State == kStateLeapUp && InMoveWindow(npc, 10)))
        PushAlong(npc);
}

void HalfIdles(Entity_NPC& npc, const Vector2& d)
{
    npc.GetSprite().Play("Idle", false);
    npc.StateFrame = 0;
    if (d.Length() < 250.0f)
    {
        WalkOrAttackToward(npc, d);
        return;
    }
    // Too far off to follow the player, a half walks in a random direction, where a leaper would
    // leap.
    npc.V1 = RandomVector() * 1.5f;
    npc.State = kStateWalk;
}

void HalfAttacks(Entity_NPC& npc)
{
    if (npc.StateFrame == 1)
        MakeCurrent(npc.GetSprite(), "Attack");
    if (npc.StateFrame != kAttackFrame)
        return;
    npc.PlaySound(SoundBossLand, 0.8f, 2, false, 1.0f);
    // The halves' ring keeps one orientation.
    Entity_NPC::ProjectileParams params;
    params.CircleAngle = 0.0f;
    npc.FireProjectiles(npc.Position, Vector2(10.0f, 6.0f), kModeRing, params);
}

void HalfActs(Entity_NPC& npc, const Vector2& d)
{
    if (npc.State == kStateIdle)
        HalfIdles(npc, d);
    else if (npc.State == kStateWalk)
        Walks(npc, 0.8f);
    else if (npc.State == kStateAttack)
        HalfAttacks(npc);
    if ((npc.State == kStateWalk || npc.State == kStateAttack) && InMoveWindow(npc, 4))
        PushAlong(npc);
}

void QuarterActs(Entity_NPC& npc)
{
    ANM2& sprite = npc.GetSprite();
    if (npc.State == kStateIdle)
    {
        sprite.Play("Idle", false);
        npc.StateFrame = 0;
        if ((Random() & 1u) == 0)
        {
            npc.State = kStateWalk;
            npc.Pathfinder.ResetMovementTarget();
        }
        else
        {
            npc.State = kStateAttack;
        }
    }
    else if (npc.State == kStateWalk)
    {
        if (npc.StateFrame == 1)
            sprite.Play("Walk", false);
        if (npc.StateFrame == 18)
            npc.PlaySound(SoundBossLand, 0.6f, 2, false, 1.0f);
        // From frame 30 the damping at the end of the routine comes on top, for a factor of 0.36
        // per update.
        if (npc.StateFrame >= 20)
            npc.Friction *= 0.6f;
    }
    else if (npc.State == kStateAttack)
    {
        if (npc.StateFrame == 1)
            MakeCurrent(sprite, "Attack");
        if (npc.StateFrame == 21)
        {
            npc.PlaySound(SoundHeavyShot, 1.0f, 2, false, 1.0f);
            npc.FireProjectiles(npc.Position, Vector2(8.0f, 0.0f), kModeAxes, Entity_NPC::ProjectileParams());
        }
        npc.Velocity = Vector2();
    }
    // The attack stands still, so it leaves before the wandering. Idle, walk and the split go on
    // to it, which means a quarter can still drift during its "Death" animation.
    if (npc.State == kStateAttack)
        return;
    npc.Pathfinder.MoveRandomly(false);
    if (npc.StateFrame > 29)
        npc.Friction *= 0.6f;
}

} // namespace

void AI_Type74(Entity_NPC& npc)
{
    if (npc.State == Entity_NPC::kStateInit)
    {
        SetUp(npc);
        return;
    }
    npc.Friction *= 0.8f;
    const Vector2 d = npc.CalcTargetPosition(0.0f) - npc.Position;
    // Turns the sprite when sideways motion is the larger part; otherwise it keeps the side it
    // faced, which avoids flicker while moving up or down.
    if (std::fabs(npc.Velocity.X) > std::fabs(npc.Velocity.Y))
        npc.GetSprite().FlipX = npc.Velocity.X < 0.0f;
    // Together with the factor above this makes 0.72 per update, before any damping a state adds.
    npc.Friction *= 0.9f;
    EndFinishedState(npc);
    InterceptDeath(npc);
    if (npc.State == kStateSplit)
        Split(npc);
    if (IsLeaper(npc))
        LeaperActs(npc, d);
    else if (IsQuarter(npc))
        QuarterActs(npc);
    else
        HalfActs(npc, d);
    ++npc.StateFrame;
}

namespace {

// The three types share one routine, which tells them apart by Type. The chain stops at the first
// registration that returns false.
[[maybe_unused]] const bool kRegistered = NpcRoutineTable::Register(NpcSplittingLeaperBoss, &AI_Type74) &&
                                          NpcRoutineTable::Register(NpcSplittingLeaperHalf, &AI_Type74) &&
                                          NpcRoutineTable::Register(NpcSplittingLeaperQuarter, &AI_Type74);

} // namespace
