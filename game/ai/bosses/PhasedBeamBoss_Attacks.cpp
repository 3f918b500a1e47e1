// The phased beam boss's attacks: its ring waves, the sweep of falling light lines while
// invisible, the second form's teleport next to its target, and the hand-over of the fight
// to another boss.
#include "ai/bosses/PhasedBeamBoss.h"

#include <algorithm>
#include <cmath>

#include "Math/Random.h"
#include "System/Log.h"
#include "ai/CharacterHelpers.h"
#include "ai/bosses/BossHelpers.h"
#include "ai/bosses/BossRoutines.h"
#include "audio/Music.h"
#include "core/Run.h"
#include "core/ids/EffectIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/MonsterIds.h"
#include "core/ids/PickupIds.h"
#include "core/ids/SoundIds.h"
#include "core/ids/WeaponIds.h"
#include "entity/EntityConfig.h"
#include "entity/EntityList.h"
#include "entity/EntityPartition.h"
#include "entity/Entity_NPC.h"
#include "entity/RoomServices.h"
#include "roomgrid/RoomGrid.h"

using ZIRK::Math::Vector2;
using namespace CharacterHelpers;
using namespace BossHelpers;
using namespace PhasedBeamBoss;

namespace {

// Drives the boss's attacks as state routines, where each call moves one step on, guided by sprite
// frames and by counters kept in the boss itself. Attack picks a ring or timed waves by fight
// phase, and both finish through EndAttack, which goes idle with a random pause. Sweep hides the
// boss, lays diagonal lines of light beams, brings it back and leads straight into an attack.
// TeleportNearTarget moves it beside its target and then goes idle. I1 is the pattern number for
// attacks but the progress counter for the two moves, which start from their vanishing step only
// when it is 0.
constexpr uint64_t kShotCurveLeft = 0x40000;
constexpr uint64_t kShotCurveRight = 0x80000;
constexpr uint64_t kShotWiggle = 0x10000;
constexpr uint64_t kShotFastCurve = 0x42000;
// During a sweep I1 holds one of these starts plus the frames elapsed. Values from 1000 sweep from
// the left, values from 2000 from the right; 0 means still vanishing, and anything else outside
// 1000 to 2999 means reappearing.
constexpr int32_t kSweepFirst = 1000;
constexpr int32_t kSweepSecond = 2000;
constexpr int32_t kSweepEnd = 3000;
// Read by Waves as a pattern number: 27 / 5 + 3 gives a count of 8, and 27 / 25 clamps to 1, which
// gives the longest interval of 6 frames.
constexpr int32_t kPatternAfterSweep = 27;

void EndAttack(Entity_NPC& npc)
{
    npc.State = kStateIdle;
    // The pause is 15 to 104 frames. The last form divides the whole sum, so it waits only 5 to
    // 34.
    int32_t timer = 15 + static_cast<int32_t>(Random() % 90);
    if (npc.Variant == PhasedBeamLastForm)
        timer /= 3;
    SetAttackTimer(npc, timer);
}

void Ring(Entity_NPC& npc, Entity_NPC::ProjectileParams& params, float speed, float count)
{
    // Mode 9 takes the speed in X and the number of shots in Y instead of a real velocity.
    npc.FireProjectiles(npc.Position, Vector2(speed, count), 9, params);
}

void SecondPhaseRing(Entity_NPC& npc)
{
    npc.GetSprite().Play("2Attack", false);
    // The ring leaves on this one frame, while the attack itself lasts until the animation has
    // played out.
    if (AtFrame(npc, "2Attack", 6))
    {
        PlayGlobal(npc, SoundRewardItems);
        PlayGlobal(npc, SoundChampionShot);
        Entity_NPC::ProjectileParams params;
        params.CircleAngle = npc.V1.X;
        params.Scale = 1.5f;
        if (npc.Variant == PhasedBeamBaseForm)
        {
            params.Variant = ProjectileTear;
            // Pattern 0 fires four shots and any other pattern eight, in both forms; only speed
            // and shot type differ.
            if (npc.I1 == 0)
            {
                params.BulletFlags |= kShotWiggle;
                Ring(npc, params, 7.0f, 4.0f);
            }
            else
            {
                Ring(npc, params, 10.0f, 8.0f);
            }
        }
        else
        {
            params.BulletFlags |= kShotBig;
            if (npc.I1 == 0)
                Ring(npc, params, 10.0f, 4.0f);
            else
                Ring(npc, params, 8.0f, 8.0f);
        }
    }
    if (npc.GetSprite().IsFinished(""))
        EndAttack(npc);
}

void BaseWave(Entity_NPC& npc, int32_t j)
{
    Entity_NPC::ProjectileParams params;
    params.CircleAngle = npc.V1.X;
    params.Variant = ProjectileTear;
    params.FallingSpeedModifier = -0.1f;
    params.FallingAccelModifier = -0.06f;
    params.CurvingStrength = 0.002f;
    // The pattern repeats every five values of I1: 0 and 1 are mirror images, 2 is a plain ring, 3
    // alternates its angle and 4 is a fast curving ring.
    switch (npc.I1 % 5)
    {
    case 0:
    case 1:
    {
        const bool leftFirst = npc.I1 % 5 == 0;
        params.BulletFlags = leftFirst ? kShotCurveLeft : kShotCurveRight;
        Ring(npc, params, 7.0f, 10.0f);
        // The same params are reused, so the second ring keeps the angle but swaps direction,
        // curves harder and gets a positive falling acceleration in place of the negative one.
        params.BulletFlags = leftFirst ? kShotCurveRight : kShotCurveLeft;
        params.CurvingStrength = 0.015f;
        params.FallingAccelModifier = 0.15f;
        Ring(npc, params, 11.0f, 10.0f);
        break;
    }
    case 2:
        Ring(npc, params, 7.0f, 10.0f);
        break;
    case 3:
        // Eight evenly spread shots stand pi/4 apart, so turning even waves by pi/8 sends them
        // through the gaps of the odd ones.
        if (j % 2 == 0)
            params.CircleAngle += kPi / 8.0f;
        Ring(npc, params, 7.0f, 8.0f);
        break;
    default:
        params.BulletFlags = kShotFastCurve;
        params.CurvingStrength = 0.009f;
        Ring(npc, params, 12.0f, 8.0f);
        break;
    }
}

void SecondFormWave(Entity_NPC& npc)
{
    // The shot count follows from the starting angle: 5.2 floors to 5, 5 % 4 is 1, and the wave
    // has 7 shots. Angles from 0 up give 6 to 9.
    const int32_t m = 6 + static_cast<int32_t>(std::floor(npc.V1.X)) % 4;
    const bool last = npc.Variant == PhasedBeamLastForm;
    float angle = npc.V1.X;
    for (int32_t i = 0; i < m; ++i)
    {
        angle += kTwoPi / static_cast<float>(m);
        Entity_NPC::ProjectileParams params;
        params.FallingSpeedModifier = -0.1f;
        params.FallingAccelModifier = last ? -0.15f : -0.05f;
        // Once the boss has lost more than a tenth of its health the shots start to curve, half as
        // strongly for the last form.
        if (npc.HitPoints < 0.9f * npc.MaxHitPoints)
        {
            params.BulletFlags |= kShotCurveRight;
            params.CurvingStrength = last ? 0.0035f : 0.007f;
        }
        // Big shots come only with patterns 0 to 2, one in five on average. The wave after a sweep
        // uses pattern 27 and so has none.
        if (npc.I1 < 3 && Random() % 5 == 0)
        {
            params.BulletFlags |= kShotBig;
            params.Scale = 1.5f;
        }
        else
        {
            params.Variant = ProjectileTear;
        }
        npc.FireProjectiles(Vector2(npc.Position.X, npc.Position.Y + 20.0f), Direction(angle) * 7.0f, 0, params);
    }
}

void Waves(Entity_NPC& npc)
{
    ANM2& sprite = npc.GetSprite();
    const int32_t phase = Phase(npc);
    const int32_t timer = AttackTimer(npc);
    if (phase == 0)
    {
        sprite.Play("1Attack", false);
    }
    else
    {
        // The start animation is launched only at timer 0, so whoever enters this state has to
        // clear the timer, as Sweep does.
        if (timer == 0)
            sprite.Play("3FBAttack4Start", false);
        if (AtFrame(npc, "3FBAttack4Start", 17))
            PlayGlobal(npc, SoundItemCollectBoss);
        if (sprite.IsFinished("3FBAttack4Start"))
            sprite.Play("3FBAttack4Loop", false);
    }
    // Read before a wave can start the end animation below, so the attack closes on a later call,
    // after that animation has played.
    const bool ended = sprite.IsFinished("3FBAttack4End");
    const float f = std::clamp(static_cast<float>(npc.I1) / 25.0f, 0.0f, 1.0f);
    const int32_t interval = static_cast<int32_t>(std::floor(3.0f + 3.0f * f));
    const int32_t count = npc.I1 / 5 + 3;
    const int32_t base = phase == 0 ? 3 : 19;
    const int32_t k = timer - base;
    const int32_t j = k / interval;
    // The test is strict, so k = 0 fires nothing and j runs from 1 to count - 1. With I1 = 27
    // outside phase 0, the interval is 6 and the count 8: waves leave at timers 25, 31 and so on
    // up to 61, seven in all.
    if (timer > base && k % interval == 0 && j < count)
    {
        PlayGlobal(npc, SoundRewardAmbush);
        PlayGlobal(npc, SoundChampionShot);
        if (IsSecondForm(npc))
            SecondFormWave(npc);
        else
            BaseWave(npc, j);
        // In phase 0 each wave restarts the animation, which puts off the finish test below until
        // no further wave interrupts it.
        if (phase == 0)
            Restart(sprite, "1Attack");
        else if (j == count - 1)
            sprite.Play("3FBAttack4End", false);
    }
    // Has to come before EndAttack, which stores the idle pause in the same timer; the other way
    // round the pause would be overwritten.
    SetAttackTimer(npc, timer + 1);
    if (phase == 0 ? sprite.IsFinished("") : ended)
        EndAttack(npc);
}

void Vanish(Entity_NPC& npc)
{
    npc.Visible = false;
    npc.SetEntityCollisionClass(EntityCollisionClass::None);
    // The position is only parked at the origin; Sweep picks a real one when the boss reappears.
    npc.Position = Vector2();
    npc.Velocity = Vector2();
}

void LayBeamLine(Entity_NPC& npc)
{
    const bool second = npc.I1 >= kSweepSecond;
    const int32_t k = npc.I1 - (second ? kSweepSecond : kSweepFirst);
    // A line is laid every eighth frame; the frames between only count.
    if (k % 8 != 0)
    {
        ++npc.I1;
        return;
    }
    const Vector2 tl = RoomTopLeft();
    const Vector2 br = RoomBottomRight();
    const Vector2 start = second ? Vector2(br.X - 10.0f, tl.Y + 10.0f) : Vector2(tl.X + 10.0f, tl.Y + 10.0f);
    const Vector2 step = second ? Vector2(-75.0f, 0.0f) : Vector2(75.0f, 0.0f);
    const Vector2 along = second ? Vector2(60.0f, 60.0f) : Vector2(-60.0f, 60.0f);
    const float j = static_cast<float>(k / 8);
    const Vector2 shift = UnitOrZero(along) * (static_cast<float>(Byte(npc, 1)) / 255.0f * j) * 75.0f * std::sqrt(2.0f);
    const RoomGrid* grid = Grid();
    const EntityConfig* store = GetEntityConfig();
    const EntityConfig::Entity* config = store != nullptr ? store->GetEntity(EntEffect, EffectLightBeamHit, 0) : nullptr;
    if (config == nullptr && store != nullptr)
        config = store->GetEntity(EntEffect, 0, 0);
    bool any = false;
    for (int i = -10; i <= 9; ++i)
    {
        const Vector2 p = start + step * j + along * static_cast<float>(i) + shift;
        if (grid == nullptr || !grid->IsPositionInRoom(p, 10.0f))
            continue;
        any = true;
        Entity* beam = Spawn(EntEffect, EffectLightBeamHit, p, Vector2(), &npc);
        if (beam != nullptr && config != nullptr)
            beam->SetSize(10.0f, Vector2(config->CollisionRadiusXMulti, config->CollisionRadiusYMulti),
                          config->NumGridCollisionPoints);
    }
    // A line with no point inside the room means the sweep has crossed it. I1 = 1 then sends Sweep
    // to its reappearing step; a missing grid ends the sweep the same way.
    npc.I1 = any ? npc.I1 + 1 : 1;
}

bool PlayerWithin(const Vector2& position, float radius)
{
    for (int32_t i = 0; i < Run::NumPlayers(); ++i)
    {
        const Entity* player = Run::Player(i);
        if (player != nullptr && (player->Position - position).Length() < radius)
            return true;
    }
    return false;
}

// Reappears at a random spot of the room away from the players: the tries made.
int32_t ReappearAwayFromPlayers(Entity_NPC& npc)
{
    const Vector2 tl = RoomTopLeft();
    const Vector2 br = RoomBottomRight();
    int32_t tries = 0;
    // Gives up after 20 tries and keeps the last spot, even if a player is within 100 units of it.
    do
    {
        const float y = tl.Y + (br.Y - tl.Y) * RandomFloat();
        const float x = tl.X + (br.X - tl.X) * RandomFloat();
        npc.Position = Vector2(x, y);
        ++tries;
    } while (tries < 20 && PlayerWithin(npc.Position, 100.0f));
    return tries;
}

Vector2 TeleportGoal(Entity_NPC& npc)
{
    const Entity* target = npc.GetPlayerTarget();
    const Vector2 at = target != nullptr ? target->Position : npc.Position;
    const Vector2 moving = target != nullptr ? target->Velocity : Vector2();
    // Aims ahead of a moving target and to a random side of one standing still. The distance is at
    // least 151, just outside the 150 that TeleportNearTarget tests, but clamping into the room
    // can shorten it.
    const Vector2 u = moving == Vector2() ? RandomUnit() : UnitOrZero(moving);
    return ClampIntoRoom(at + u * std::max(npc.V1.Y, 151.0f), npc.Size);
}

} // namespace

namespace PhasedBeamBoss {

void Attack(Entity_NPC& npc)
{
    // Waves serves every phase but 1 and tells phase 0 from the others itself.
    if (Phase(npc) == 1)
        SecondPhaseRing(npc);
    else
        Waves(npc);
}

void Sweep(Entity_NPC& npc)
{
    ANM2& sprite = npc.GetSprite();
    if (npc.I1 == 0)
    {
        sprite.Play("3FBAttack3", false);
        if (AtFrame(npc, "3FBAttack3", 19))
            PlayGlobal(npc, SoundTeleportUp);
        if (!sprite.IsFinished(""))
            return;
        // Leaving 0 starts the laying on the next call. The side is an even draw, and the byte
        // fixes the drift for the whole sweep.
        npc.I1 = (Random() & 1) != 0 ? kSweepSecond : kSweepFirst;
        SetByte(npc, 1, static_cast<int32_t>(Random() & 0xff));
        Vanish(npc);
        return;
    }
    if (npc.I1 >= kSweepFirst && npc.I1 < kSweepEnd)
    {
        LayBeamLine(npc);
        return;
    }
    sprite.Play("3Appear", false);
    if (AtFrame(npc, "3Appear", 0))
    {
        npc.Visible = true;
        npc.SetEntityCollisionClass(EntityCollisionClass::All);
        // The call inside the log arguments is what moves the boss away from the origin, so it has
        // to stay even if the message goes.
        Log(LOG_INFO, "Vemor teleport: %d tries\n", ReappearAwayFromPlayers(npc));
        PlayGlobal(npc, SoundTeleportDown);
    }
    if (sprite.IsFinished(""))
    {
        npc.I1 = kPatternAfterSweep;
        npc.State = kStateAttack;
        SetAttackTimer(npc, 0);
    }
}

void TeleportNearTarget(Entity_NPC& npc)
{
    ANM2& sprite = npc.GetSprite();
    if (npc.I1 == 0)
    {
        sprite.Play("3FBAttack3", false);
        if (AtFrame(npc, "3FBAttack3", 19))
            npc.PlaySound(SoundTeleportUp, 1.0f, 2, false, 1.0f);
        if (sprite.IsFinished(""))
            npc.I1 = 1;
        return;
    }
    sprite.Play("3Appear", false);
    // The goal is chosen once the vanishing animation is over, so it uses where the target is now,
    // not where it was when the teleport began.
    if (sprite.GetFrame() == 0)
    {
        Vector2 goal = TeleportGoal(npc);
        const Vector2 at = TargetPositionOf(npc);
        const float a0 = 360.0f * RandomFloat();
        int32_t tries = 1;
        for (int32_t n = 0; n < 20 && PlayerWithin(goal, 150.0f); ++n)
        {
            // Tries four directions a quarter turn apart, moving 12.5 units out each time: n = 0
            // lies at 151, and n = 4 is back at the first angle at 201. The last goal is used even
            // if it is still too close.
            const float degrees = static_cast<float>(n % 4) * 90.0f + a0;
            goal = ClampIntoRoom(at + Direction(degrees * kPi / 180.0f) * (151.0f + 12.5f * static_cast<float>(n)),
                                 npc.Size);
            tries = std::min(n + 2, 20);
        }
        Log(LOG_INFO, "??? teleport: %d tries\n", tries);
        npc.Position = goal;
        PlayGlobal(npc, SoundTeleportDown);
    }
    if (sprite.IsFinished(""))
    {
        // Back to 0, so that the next teleport begins with the vanishing animation again.
        npc.I1 = 0;
        npc.State = kStateIdle;
    }
}

void HandOverTheFight(Entity_NPC& npc)
{
    const RoomGrid* grid = Grid();
    const Vector2 p(grid != nullptr ? grid->GetCenterPos().X : (RoomTopLeft().X + RoomBottomRight().X) * 0.5f,
                    RoomTopLeft().Y + 60.0f);
    npc.MaxHitPoints = 0.0f;
    if (EntityList* list = ActiveRoom().RoomEntities())
    {
        list->ForgetBossHealthPeak();
        // Clears enemy shots within 1000 units of the old boss, so that the new fight starts
        // without them.
        for (Entity* shot : list->QueryRadius(npc.Position, 1000.0f, static_cast<uint32_t>(EntityPartition::EnemyProjectile)))
            shot->Die();
    }
    if (Entity_NPC* next = SpawnNpc(NpcDarkBoss, 0, p, &npc))
    {
        // Dropping the flag and updating at once makes the new boss act right away instead of
        // first going through its appearance.
        next->ClearEntityFlags(EntityFlag::Appearing);
        next->Update();
    }
    if (Music* music = Run::RunningMusic())
        music->Crossfade(MusicDarkBoss);
}

} // namespace PhasedBeamBoss
