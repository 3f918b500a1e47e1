// A bloated boss that drifts at the player, charges, and lets swarms of shots and flies loose.
// At half health it tears in two: the head fights on with dashes, aimed volleys, streams and
// four turning lasers, while the body left behind shoots and breeds flies until it is killed,
// when it stays as a corpse, darkens the room and ends the fight. Hits on the body make both
// parts fiercer for a while.
#include <algorithm>
#include <cmath>

#include "Math/Random.h"
#include "ai/CharacterHelpers.h"
#include "ai/bosses/BossHelpers.h"
#include "ai/bosses/BossRoutines.h"
#include "core/Run.h"
#include "core/ids/EffectIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/MonsterIds.h"
#include "core/ids/SoundIds.h"
#include "entity/Entity_NPC.h"
#include "entity/FeedbackServices.h"
#include "entity/NpcRoutineTable.h"
#include "entity/RoomServices.h"
#include "roomgrid/RoomGrid.h"
#include "weapons/Entity_Laser.h"

using ZIRK::Math::Vector2;
using namespace CharacterHelpers;
using namespace BossHelpers;

namespace {

// StateFrame has no single meaning across these states: drift, dash and lasers count it down to
// their end, while the stream and the resting body count it up. A change of state therefore has to
// set the value the next one expects.
constexpr int32_t kStateDrift = 4;
constexpr int32_t kStateVolley = 8;
constexpr int32_t kStateDash = 9;
constexpr int32_t kStateStream = 10;
constexpr int32_t kStateLasers = 11;
constexpr int32_t kStateSplit = 16;
// Kept in I1 and set for the head alone, which is why IsSplitHead rules out the body before it
// reads I1.
constexpr int32_t kWhole = 1;
constexpr int32_t kSplit = 2;
// The drift speed the routine gives itself.
constexpr float kMoveSpeed = 2.0f;
// A full meter drains from 35 to the angry mark of 5 in 120 updates when no more damage comes in,
// and is empty after 140.
constexpr float kMeterCap = 35.0f;
constexpr float kMeterDrain = 0.25f;
constexpr float kAngryMeter = 5.0f;
constexpr int32_t kFlyCrowd = 15;
constexpr float kPi = 3.14159265f;
// Half the gap between two shots of a ring of seven, since the full gap is two sevenths of pi.
// Added to the aimed angle, it puts the target between two shots.
constexpr float kSeventhOfPi = 0.4488f;
constexpr uint64_t kPaleSwarmFlags = 0x2;
constexpr uint64_t kHomingFlags = 0x1;
constexpr uint64_t kSplitShotFlags = 0x10000;
const Vector2 kChildOffset(4.0f, 2.0f);

bool Finished(Entity_NPC& npc, const char* name = "")
{
    return npc.GetSprite().IsFinished(name);
}

bool Playing(Entity_NPC& npc, const char* name)
{
    return npc.GetSprite().IsPlaying(name);
}

void Sound(const Entity_NPC& npc, int32_t id, int32_t delay, float volume = 1.0f)
{
    npc.PlaySound(id, volume, delay, false, 1.0f);
}

bool IsBody(const Entity_NPC& npc)
{
    return npc.Variant == SplittingSwarmBody;
}

bool IsSplitHead(const Entity_NPC& npc)
{
    return !IsBody(npc) && npc.I1 == kSplit;
}

// Returns the first match of that variant, or null when there is none, so callers have to allow
// for either part being absent.
Entity_NPC* First(Entity_NPC& npc, int32_t variant)
{
    for (Entity* entity : npc.QueryNPCsType(NpcSplittingSwarmBoss, variant))
    {
        if (auto* found = Entity_NPC::From(entity))
            return found;
    }
    return nullptr;
}

Entity_NPC::ProjectileParams Pale()
{
    Entity_NPC::ProjectileParams params;
    params.Color.SetColorize(0.7f, 0.7f, 1.0f, 1.0f);
    return params;
}

// Gives the drift 60 to 89 updates before the next attack is chosen.
void IdleRestart(Entity_NPC& npc, const char* animation)
{
    npc.State = kStateDrift;
    npc.StateFrame = 60 + static_cast<int32_t>(Random() % 30);
    npc.GetSprite().Play(animation, false);
}

const char* IdleName(const Entity_NPC& npc)
{
    return IsSplitHead(npc) ? "HeadIdle" : "Idle";
}

Vector2 Aim(Entity_NPC& npc)
{
    return npc.CalcTargetPosition(0.0f) - npc.Position;
}

void SpawnFly(Entity_NPC& npc, const Vector2& velocity)
{
    Spawn(NpcFlyGuard, 0, npc.Position, velocity, &npc);
}

// Called by AI_Type273 ahead of its state switch, so the tearing state runs in the same update.
// Setting I1 to kSplit keeps the half-health test from firing again.
void Split(Entity_NPC& npc)
{
    npc.I1 = kSplit;
    npc.State = kStateSplit;
    Restart(npc.GetSprite(), "Death");
    Spawn(NpcSplittingSwarmBoss, SplittingSwarmBody, npc.Position, Vector2(), &npc);
    // Holds until SplitOrBody sees the "Death" animation finish.
    npc.SetInvincible(true);
    Sound(npc, SoundChargeBellow, 60);
    // One blow can take the boss past half health and kill it. The death is then called off and a
    // negative total raised to zero, so the split still takes place.
    npc.CancelDeath();
    npc.HitPoints = std::max(npc.HitPoints, 0.0f);
}

void SetUpBody(Entity_NPC& npc)
{
    // For the body this is the resting state: SplitOrBody keeps it in place and BodyVolley returns
    // to it.
    npc.State = kStateSplit;
    // Remembered as the anchor that SplitOrBody pulls the body back to.
    npc.TargetPosition = npc.Position;
    npc.GetSprite().Offset = Vector2(-4.0f, 0.0f);
    Entity* mark = Spawn(EntEffect, EffectBlueFlame, npc.Position + kChildOffset, Vector2(), &npc);
    if (mark != nullptr)
    {
        ColorMod faint;
        faint.SetTint(1.0f, 1.0f, 1.0f, 0.5f);
        mark->SetColor(faint, -1, 255, false, true);
        mark->CollisionDamage = 0.0f;
        mark->Update();
        // Kept as the child so that SplitOrBody can move the flame along and BecomeCorpse can
        // remove it. When the spawn fails there is no child, and both of them check for that.
        npc.SetChild(mark);
    }
    npc.GetSprite().Play("Body", false);
}

void SetUp(Entity_NPC& npc)
{
    if (IsBody(npc))
    {
        SetUpBody(npc);
    }
    else
    {
        npc.State = kStateDrift;
        npc.I1 = kWhole;
        npc.StateFrame = 60 + static_cast<int32_t>(Random() % 30);
    }
    // UpdateMeter compares against this, so it must hold the starting health before the first
    // comparison or the difference would count as damage.
    npc.V2.X = npc.HitPoints;
    ColorMod splat;
    splat.SetTint(0.0f, 0.0f, 0.0f, 1.0f);
    splat.SetOffset(0.1f, 0.1f, 0.15f);
    npc.SplatColor = splat;
}

// The split head's dash along the player's row or column, or a leap past the player.
void ChooseDash(Entity_NPC& npc, const Vector2& d, bool angry)
{
    // Half of the entries are zero. Drawing one when lined up turns the dash into the leap set up
    // below.
    const float speeds[6] = {7.5f, 10.0f, 12.0f, 0.0f, 0.0f, 0.0f};
    const float s = speeds[Random() % 6];
    npc.V1 = Vector2();
    // Within 20 units of the player's column it dashes up or down. When angry it need not be lined
    // up; the longer of the two distances decides the direction.
    if (std::abs(d.X) < 20.0f || (angry && std::abs(d.Y) > std::abs(d.X)))
    {
        npc.State = kStateDash;
        npc.V1 = Vector2(0.0f, d.Y >= 0.0f ? s : -s);
        npc.GetSprite().Play(d.Y >= 0.0f ? "HeadDashDown" : "HeadDashUp", false);
        npc.StateFrame = 30;
    }
    else if (std::abs(d.Y) < 20.0f || (angry && std::abs(d.X) > std::abs(d.Y)))
    {
        npc.State = kStateDash;
        npc.GetSprite().Play("HeadDashSide", false);
        npc.V1 = Vector2(d.X < 0.0f ? -s : s, 0.0f);
        npc.StateFrame = 30;
    }
    // Dash reads a zero V1 as the leap. The goal lies beyond the player by half the gap: from 100
    // with the player at 300 it is 400.
    if (npc.V1.LengthSquared() == 0.0f)
    {
        Entity* target = npc.GetPlayerTarget();
        npc.TargetPosition = (target != nullptr ? target->Position : npc.Position) + d * 0.5f;
        npc.StateFrame = 8;
    }
}

void ChooseAttack(Entity_NPC& npc, const Vector2& d, bool angry)
{
    if (!IsSplitHead(npc))
    {
        if (Random() % 100 < 50)
        {
            npc.State = kStateVolley;
        }
        else
        {
            npc.State = kStateStream;
            // The stream counts up from zero, and the count left from drifting would shift its
            // firing rhythm and its end.
            npc.StateFrame = 0;
        }
        npc.GetSprite().Play("Charge", false);
        return;
    }
    // Values run from 0 to 98: 25 of them each for volley, stream and lasers, and the last 24 for
    // the dash.
    const uint32_t r = Random() % 99;
    if (r < 75)
    {
        npc.State = r < 25 ? kStateVolley : (r < 50 ? kStateStream : kStateLasers);
        if (npc.State == kStateStream)
            npc.StateFrame = 0;
        npc.GetSprite().Play("HeadCharge", false);
        return;
    }
    // When disabled it picks nothing and stays drifting. StateFrame is below 1 by then, so Drift
    // asks again in the next update.
    if (!IsDisabled(npc))
        ChooseDash(npc, d, angry);
}

void Drift(Entity_NPC& npc, bool angry)
{
    if (Finished(npc))
        npc.GetSprite().Play(IdleName(npc), false);
    const Vector2 d = Aim(npc);
    npc.Velocity = UnitOrZero(d) * kMoveSpeed;
    if (npc.StateFrame-- < 1)
        ChooseAttack(npc, d, angry);
}

void BodyVolley(Entity_NPC& npc)
{
    npc.GetSprite().Play("BodyAttack", false);
    if (npc.GetSprite().IsEventTriggered("Shoot"))
    {
        npc.FireBossProjectiles(12, Vector2(), 0.0f, Pale());
        Sound(npc, SoundLunge, 2);
        // Zero to four flies come with the twelve shots.
        const uint32_t flies = Random() % 5;
        for (uint32_t k = 0; k < flies; ++k)
            SpawnFly(npc, RandomVector() * 10.0f);
    }
    if (Finished(npc))
        npc.State = kStateSplit;
}

void Volley(Entity_NPC& npc)
{
    npc.Velocity = Vector2();
    if (IsBody(npc))
    {
        BodyVolley(npc);
        return;
    }
    // Asked for on each update of the charge, with a delay of 60 passed along.
    if (Playing(npc, "Charge") || Playing(npc, "HeadCharge"))
        Sound(npc, SoundBossGurgle, 60);
    if (!IsSplitHead(npc) && Finished(npc, "Charge"))
    {
        npc.GetSprite().Play("Swarm", false);
        Sound(npc, SoundFanSplashA, 60);
        Entity_NPC::ProjectileParams params = Pale();
        params.BulletFlags |= kPaleSwarmFlags;
        npc.FireBossProjectiles(12, Vector2(), 0.0f, params);
    }
    else if (IsSplitHead(npc) && Finished(npc, "HeadCharge"))
    {
        npc.GetSprite().Play("HeadShoot", false);
        Sound(npc, SoundFanSplashA, 60);
        Entity_NPC::ProjectileParams params;
        params.Scale = 1.5f;
        params.BulletFlags |= kHomingFlags;
        Entity* target = npc.GetPlayerTarget();
        // With no player target its own position stands in as the aim point.
        npc.FireBossProjectiles(15, target != nullptr ? target->Position : npc.Position, 0.0f, params);
    }
    else if (Finished(npc))
    {
        IdleRestart(npc, IdleName(npc));
    }
}

void Dash(Entity_NPC& npc)
{
    npc.Velocity = Vector2();
    if (!IsSplitHead(npc))
        return;
    if (npc.StateFrame-- < 1 || IsDisabled(npc))
    {
        // A leap turns collisions off, so its end has to turn them on again; after a plain dash
        // this changes nothing.
        npc.SetEntityCollisionClass(EntityCollisionClass::All);
        IdleRestart(npc, "HeadIdle");
        return;
    }
    Sound(npc, SoundBossDash, 50);
    if (npc.V1.LengthSquared() == 0.0f)
    {
        npc.SetEntityCollisionClass(EntityCollisionClass::None);
        npc.GetSprite().FlipX = npc.Velocity.X < 0.0f;
        // Touching the grid zeroes the count, which holds the boss still now and ends the leap in
        // the next update.
        if (npc.CollidesWithGrid())
            npc.StateFrame = 0;
        // Divides the way left by the updates left. The count starts at 8 and is lowered before
        // use, so it divides by 7, then 6, down to 1, and arrives on the seventh update unless the
        // grid stops it. Zero is kept out of the division.
        if (npc.StateFrame != 0)
            npc.Velocity = (npc.TargetPosition - npc.Position) / static_cast<float>(npc.StateFrame);
        return;
    }
    npc.Velocity = npc.V1;
    if (npc.CollidesWithGrid())
        npc.StateFrame = 0;
    npc.GetSprite().FlipX = npc.Velocity.X < 0.0f;
    // Bends the dash toward the player by 4 on top of its 7.5, 10 or 12. The flip above is taken
    // first, from the dash direction alone.
    npc.Velocity += UnitOrZero(Aim(npc)) * (kMoveSpeed * 2.0f);
}

void StreamFlies(Entity_NPC& npc)
{
    // Lets the unsplit boss through on every thirtieth frame, and then half the time.
    if (IsSplitHead(npc) || npc.StateFrame % 30 != 0 || (Random() & 1) != 0)
        return;
    // Bosses are taken out of the count, so the limit of fifteen is on the other enemies.
    if (AliveEnemies(npc) - std::max(ActiveRoom().RoomAliveBossCount(), 0) >= kFlyCrowd)
        return;
    Entity* fly = Spawn(NpcFlyGuard, 0, npc.Position, npc.Velocity + RandomVector() * 10.0f, &npc);
    if (fly != nullptr)
        fly->ClearEntityFlags(EntityFlag::Appearing);
}

void Stream(Entity_NPC& npc)
{
    const bool split = IsSplitHead(npc);
    if (Playing(npc, "Charge") || Playing(npc, "HeadCharge"))
        Sound(npc, SoundBossRoar, 60);
    npc.Velocity = Vector2();
    ANM2& sprite = npc.GetSprite();
    if (Finished(npc, "Charge") || Finished(npc, "HeadCharge"))
    {
        sprite.Play(split ? "HeadShoot2Start" : "Swarm2Start", false);
        // Drawn once as the charge ends and kept in I2, so one stream holds to one of the ten
        // patterns.
        npc.I2 = static_cast<int32_t>(Random() % 10);
    }
    else if (Finished(npc, "Swarm2Start"))
    {
        sprite.Play("Swarm2Loop", false);
    }
    else if (Finished(npc, "HeadShoot2Start"))
    {
        sprite.Play("HeadShoot2Loop", false);
    }
    if (Playing(npc, "Swarm2Loop") || Playing(npc, "HeadShoot2Loop") || sprite.WasEventTriggered("Shoot"))
    {
        // Patterns 0 to 3 let the boss creep toward the player at about 0.67 and call for flies;
        // with the others it stands still.
        if (npc.I2 < 4)
        {
            npc.Velocity = UnitOrZero(Aim(npc)) * (kMoveSpeed * 0.333f);
            StreamFlies(npc);
        }
        // The running count is handed over as the pattern's clock, which sets both when it fires
        // and how far its ring has turned.
        AI_Type273_FirePattern(npc, npc.I2, npc.StateFrame);
        if (npc.StateFrame > 120)
            sprite.Play(split ? "HeadShoot2End" : "Swarm2End", false);
        ++npc.StateFrame;
    }
    if (Finished(npc, "Swarm2End") || Finished(npc, "HeadShoot2End"))
        IdleRestart(npc, split ? "HeadIdle" : "Idle");
}

void FourLasers(Entity_NPC& npc)
{
    int32_t m = static_cast<int32_t>(Random() % 3);
    const int32_t t = static_cast<int32_t>(Random() % 30);
    const RoomGrid* grid = Grid();
    // Within 70 units of the room's edge, or with no grid to ask, the beams do not turn.
    if (grid == nullptr || !grid->IsPositionInRoom(npc.Position, 70.0f))
        m = 0;
    const int32_t length = m == 0 ? 90 : t + 60;
    // The countdown for Lasers is 15 shorter than the beams: 75 for still ones, which last 90.
    npc.StateFrame = length - 15;
    for (int32_t i = 0; i < 4; ++i)
    {
        Entity_Laser* laser = ShootAngle(1, npc.Position + Vector2(0.0f, -30.0f), 90.0f * static_cast<float>(i) - 180.0f,
                                         length, Vector2(0.0f, -20.0f), &npc);
        if (laser == nullptr)
            continue;
        laser->DepthOffset = 1000.0f;
        if (m != 0)
        {
            // A quarter turn at 2 degrees per update takes 45 updates. After the wait of t + 15 it
            // ends at t + 60, just inside the timeout of t + 61.
            laser->SetActiveRotation(t + 15, m == 1 ? 90.0f : -90.0f, m == 1 ? 2.0f : -2.0f, false);
            laser->Timeout = t + 61;
        }
        laser->Update();
    }
}

void Lasers(Entity_NPC& npc)
{
    npc.Velocity = Vector2();
    ANM2& sprite = npc.GetSprite();
    if (Finished(npc, "Charge2"))
        sprite.Play("Blast", false);
    if (Finished(npc, "HeadCharge"))
        sprite.Play("HeadShoot2Start", false);
    else if (Finished(npc, "HeadShoot2Start"))
        sprite.Play("HeadShoot2Loop", false);
    // Leaves at once, so the countdown that FourLasers has just set is not lowered in the same
    // update.
    if (sprite.IsEventTriggered("Shoot"))
    {
        FourLasers(npc);
        return;
    }
    if (!(Playing(npc, "Blast") || Playing(npc, "HeadShoot2Loop") || Playing(npc, "HeadShoot2End") ||
          Finished(npc, "HeadShoot2End")))
        return;
    if (npc.StateFrame-- > 0)
        return;
    // Once the count has run out, the split head first plays its closing animation. The count
    // stays below zero meanwhile, so this is reached again until that animation finishes and the
    // drift can resume.
    if (IsSplitHead(npc) && !Finished(npc, "HeadShoot2End"))
        sprite.Play("HeadShoot2End", false);
    else
        IdleRestart(npc, IdleName(npc));
}

// Asked on every fifteenth frame of rest. The chance is 1 in 8 when calm and 9 in 16 when angry,
// as the second toss adds half of the other seven eighths. A corpse has no health left and is
// stopped by the first test.
bool BodyMayAttack(Entity_NPC& npc, Entity_NPC* head, bool angry)
{
    if (npc.HitPoints <= 0.0f || npc.StateFrame % 15 != 0)
        return false;
    if (!((Random() & 7) == 0 || (angry && (Random() & 1) == 0)))
        return false;
    // The body holds back while the head is busy with anything but drifting, so it does not start
    // an attack on top of the head's. With no head it is free to attack.
    return !IsDisabled(npc) && (head == nullptr || head->State == kStateDrift);
}

void SplitOrBody(Entity_NPC& npc, Entity_NPC* head, bool angry)
{
    if (!IsBody(npc))
    {
        if (Finished(npc))
        {
            npc.SetInvincible(false);
            IdleRestart(npc, "HeadIdle");
        }
        return;
    }
    npc.GetSprite().Play("Body", false);
    // The velocity is the whole way back to the anchor, so a body that was pushed away returns in
    // one step if nothing slows it.
    npc.Velocity = npc.TargetPosition - npc.Position;
    if (Entity* mark = npc.GetChild())
        mark->Position = npc.Position + kChildOffset;
    if (BodyMayAttack(npc, head, angry))
    {
        npc.State = kStateVolley;
        // An angry attack costs 4 of the meter, as much as 16 updates of draining. The meter is
        // above 5 when angry, so this does not take it below zero.
        if (angry)
            npc.V2.Y -= 4.0f;
    }
    ++npc.StateFrame;
}

// The killed body stays as a corpse and ends the fight.
void BecomeCorpse(Entity_NPC& npc)
{
    Feedback().Darken(1.0f, 600);
    npc.CollisionDamage = 0.0f;
    // The death is called off first so that the body remains in the room; what follows takes away
    // its part in the fight.
    npc.CancelDeath();
    npc.SetInvincible(true);
    npc.SetCanShutDoors(false);
    // BodyMayAttack reads this, so the corpse starts no further volleys.
    npc.HitPoints = 0.0f;
    npc.SetEntityCollisionClass(EntityCollisionClass::PlayerOnly);
    npc.RemoveStatusEffects();
    npc.AddEntityFlags(EntityFlag::StatusImmune);
    // The flag keeps the boss death from being triggered for a body that has already had it
    // handled.
    if (ActiveRoom().RoomAliveBossCount() > 0 && !npc.HasEntityFlags(EntityFlag::BossDeathHandled))
        ActiveRoom().TriggerRoomBossDeath(&npc);
    Spawn(EntEffect, EffectPoof, npc.Position + Vector2(0.0f, -10.0f), Vector2(), &npc);
    Sound(npc, SoundFireOut, 2, 0.85f);
    if (Entity* mark = npc.GetChild())
        mark->Remove();
}

// Adds the health lost since the last update, then drains. A loss of 10 on an empty meter leaves
// 9.75, and healing adds nothing. Head and body each keep a meter, but it is the body's that
// AI_Type273 reads for the anger of both.
void UpdateMeter(Entity_NPC& npc)
{
    if (npc.HitPoints < npc.V2.X)
        npc.V2.Y = std::min(npc.V2.Y + npc.V2.X - npc.HitPoints, kMeterCap);
    npc.V2.Y = std::max(npc.V2.Y - kMeterDrain, 0.0f);
    npc.V2.X = npc.HitPoints;
}

// The remainder in C++ takes the sign of the frame, so adding the divisor and dividing again
// brings it to zero or above: frame -1 with 3 gives 2.
float Remainder(int32_t frame, int32_t every)
{
    return static_cast<float>(((frame % every) + every) % every);
}

} // namespace

// Fires one volley when the frame is a multiple of the pattern's interval and otherwise does
// nothing, so the caller can call it on each frame. Pattern 0, for one, sends five shots at speed
// 12 every third frame.
void AI_Type273_FirePattern(Entity_NPC& npc, int32_t kind, int32_t frame)
{
    static const int32_t kEvery[10] = {3, 3, 22, 22, 8, 8, 8, 8, 13, 10};
    static const int32_t kCount[10] = {5, 5, 3, 10, 7, 7, 7, 7, 8, 3};
    static const float kSpeed[10] = {12.0f, 12.0f, 8.0f, 9.0f, 9.0f, 9.0f, 9.0f, 9.0f, 9.0f, 9.0f};
    // The range is tested before the tables are read, so an unknown pattern fires nothing and does
    // not index outside them.
    if (kind < 0 || kind > 9 || Remainder(frame, kEvery[kind]) != 0.0f)
        return;
    Entity_NPC::ProjectileParams params = kind < 4 ? Pale() : Entity_NPC::ProjectileParams();
    params.HeightModifier = 5.0f;
    params.FallingSpeedModifier = -2.0f;
    params.FallingAccelModifier = -0.06f;
    params.Scale = 1.8f;
    if (kind >= 4)
    {
        params.BulletFlags |= kHomingFlags;
        params.HomingStrength = 0.3f;
    }
    Entity* target = npc.GetPlayerTarget();
    const Vector2 toward = (target != nullptr ? target->Position : npc.Position) - npc.Position;
    // A zero vector, as when there is no target, is left as it is rather than normalized; the
    // angle below then comes out as zero.
    const Vector2 u = toward.LengthSquared() > 0.0f ? toward.Normalized() : toward;
    const float a = std::atan2(u.Y, u.X);
    const float f = static_cast<float>(frame);
    switch (kind)
    {
    // Turns the ring by 1.5 degrees per frame, a full circle in 240. Firing every third frame,
    // successive volleys are 4.5 degrees apart. Pattern 1 turns the other way.
    case 0: params.CircleAngle = 2.0f * kPi * f * 0.125f / 30.0f; break;
    case 1: params.CircleAngle = -2.0f * kPi * f * 0.125f / 30.0f; break;
    case 2:
        params.BulletFlags |= kSplitShotFlags;
        // Takes back the two falling values set above for the other patterns, so the switch has to
        // come after them.
        params.FallingSpeedModifier = 0.0f;
        params.FallingAccelModifier = 0.0f;
        break;
    case 3: break;
    case 8:
        params.FireDirectionLimit = u;
        params.DotProductLimit = 0.0f;
        break;
    case 9:
        params.CircleAngle = -2.0f * kPi * f * 0.125f / 30.0f;
        params.HomingStrength = 0.65f;
        break;
    default:
        params.FireDirectionLimit = u;
        // A dot product of 0.4 with the aim is about 66 degrees off it, a narrower limit than the
        // 90 degrees that zero stands for in pattern 8.
        params.DotProductLimit = 0.4f;
        // Pattern 4 keeps a fixed ring and 5 lines a shot up with the target. Pattern 6 starts
        // half a gap aside with up to 9 degrees of jitter either way, and 7 swings smoothly
        // between the aim and a full gap beside it, once in about 94 frames.
        if (kind == 4)
            params.CircleAngle = 0.0f;
        else if (kind == 5)
            params.CircleAngle = a;
        else if (kind == 6)
            params.CircleAngle = a + kSeventhOfPi + (RandomFloat() - 0.5f) * kPi * 0.1f;
        else
            params.CircleAngle = a + kSeventhOfPi + std::sin(2.0f * f / 30.0f) * kSeventhOfPi;
        break;
    }
    npc.PlaySound(SoundAngryGrunt, 0.6f, 20 + static_cast<int32_t>(Random() % 30), false, ChampionPitch(npc));
    npc.FireProjectiles(npc.Position, Vector2(kSpeed[kind], static_cast<float>(kCount[kind])), 9, params);
}

void AI_Type273(Entity_NPC& npc)
{
    // Both parts are looked up afresh on each update, so no pointer to a removed one is kept. The
    // lookup precedes Split, so a body spawned there is first seen in the next update.
    Entity_NPC* head = First(npc, 0);
    Entity_NPC* body = First(npc, SplittingSwarmBody);
    const bool angry = body != nullptr && body->V2.Y > kAngryMeter;
    // SetUp is what gives I1 the value kWhole, so the boss cannot split before it has been set up.
    if (!IsBody(npc) && npc.I1 == kWhole && npc.HitPoints < npc.MaxHitPoints * 0.5f)
        Split(npc);
    if (npc.State == Entity_NPC::kStateInit)
    {
        SetUp(npc);
        return;
    }
    switch (npc.State)
    {
    case kStateDrift: Drift(npc, angry); break;
    case kStateVolley: Volley(npc); break;
    case kStateDash: Dash(npc); break;
    case kStateStream: Stream(npc); break;
    case kStateLasers: Lasers(npc); break;
    case kStateSplit: SplitOrBody(npc, head, angry); break;
    default: break;
    }
    // Checked after the state has run, so the body finishes this update's action before it turns
    // into a corpse.
    if (IsBody(npc) && npc.IsDead())
        BecomeCorpse(npc);
    UpdateMeter(npc);
}

namespace {

// One entry serves both parts, as they share the type and differ by Variant.
[[maybe_unused]] const bool kRegistered = NpcRoutineTable::Register(NpcSplittingSwarmBoss, &AI_Type273);

} // namespace
