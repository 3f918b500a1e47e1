// The burrowing boss and its ring-casting kin: it idles, burrows, travels under the floor toward
// the player (sinking into the dirt), comes up near the player and attacks. The burrowing boss
// spits volleys, sprays aimed boss shots or calls a burrower; its kin raises a row of eruptions,
// fires slowly turning rings or summons. The twin subtype comes as a pair.
#include <cmath>
#include <cstdint>

#include "Math/Random.h"
#include "ai/CharacterHelpers.h"
#include "ai/bosses/BossHelpers.h"
#include "ai/bosses/BossRoutines.h"
#include "core/ids/DropperFamilyIds.h"
#include "core/ids/EffectIds.h"
#include "core/ids/LaterBossIds.h"
#include "core/ids/MonsterIds.h"
#include "core/ids/SoundIds.h"
#include "entity/Entity_NPC.h"
#include "entity/NpcRoutineTable.h"

using ZIRK::Math::Vector2;
using namespace CharacterHelpers;
using namespace BossHelpers;

namespace {

// Both bosses share these numbers but not their meaning: for the kin the volley state runs Erupt
// and the spray state runs Rings. Spray has to stay one above volley, because ChooseAttack adds a
// random 0 or 1 to reach it.
constexpr int32_t kStateIdle = 3;
constexpr int32_t kStateBurrow = 4;
constexpr int32_t kStateVolley = 8;
constexpr int32_t kStateSpray = 9;
constexpr int32_t kStateCallBurrower = 10;
constexpr int32_t kStateSummon = 13;
// Steps of the burrow: going under, waiting for the dig to end, travelling.
constexpr int32_t kGoingUnder = 0;
constexpr int32_t kDug = 1;
constexpr int32_t kUnderground = 2;
// The surfacing step that starts every attack.
constexpr int32_t kSurfacing = 0;
// Steps of the rings attack.
constexpr int32_t kFirstRings = 1;
// NextRingStep moves on by adding 1, so the ring steps must stay consecutive and in playing order.
// The first of them must also stay 1, the step SurfaceFirst sets once the boss is up.
constexpr int32_t kFirstRingsEnd = 2;
constexpr int32_t kRingsRestart = 3;
constexpr int32_t kSecondRings = 4;
constexpr int32_t kSecondRingsEnd = 5;
constexpr int32_t kGoingBackUnder = 6;
constexpr int32_t kSinkFrames = 50;
constexpr int32_t kMinionEnemyLimit = 3;
// Frames of confusion or fear left at which a burrowed boss comes up wherever it is.
constexpr int32_t kStatusEnding = 5;
// The rings' shots rise as they fly.
constexpr uint64_t kRisingShotFlags = 0x8000000;

bool IsKin(const Entity_NPC& npc)
{
    return npc.Type == NpcClimbableBurrower;
}

bool IsSpecial(const Entity_NPC& npc)
{
    return IsKin(npc) && npc.SubType == BurrowingBossSpecial;
}

// A change of sub-step restarts the frames counted since the last one.
void Step(Entity_NPC& npc, int32_t step)
{
    npc.I1 = step;
    npc.I2 = 0;
}

// A twin spawns its partner with itself as spawner. The partner then finds its own type in
// SpawnerType and stops here, so the pair does not go on multiplying.
void SetUp(Entity_NPC& npc)
{
    npc.State = kStateIdle;
    npc.ApplyStageSkin();
    if (IsKin(npc) || npc.SubType != BurrowingBossTwin || npc.SpawnerType == NpcBurrowingBoss)
        return;
    Spawn(NpcBurrowingBoss, npc.Variant, npc.Position + RandomVector() * 40.0f, npc.Velocity, &npc, BurrowingBossTwin);
}

void Idle(Entity_NPC& npc)
{
    npc.GetSprite().Play("Idle", false);
    // A chance of 1 in 30 per update keeps the boss idle for about 30 updates on average.
    if (Random() % 30 != 0)
        return;
    npc.State = kStateBurrow;
    Step(npc, kGoingUnder);
}

bool StatusEnding(const Entity_NPC& npc)
{
    // An ending confusion or fear brings the boss up without the distance test or the dice in
    // ComesUp.
    if (npc.HasEntityFlags(EntityFlag::Confused) && npc.GetStatusCountdown(EntityFlag::Confused) < kStatusEnding)
        return true;
    return npc.HasEntityFlags(kFearOrShrink) && npc.GetStatusCountdown(EntityFlag::Feared) < kStatusEnding;
}

bool ComesUp(Entity_NPC& npc)
{
    const bool near = (TargetPositionOf(npc) - npc.Position).Length() < 150.0f;
    // Within 150 units the chance is 1 in 15 per update, so the boss usually travels on for a
    // while beneath the player before it surfaces.
    return (near && Random() % 15 == 0) || StatusEnding(npc);
}

int32_t ChooseAttack(Entity_NPC& npc)
{
    const bool fewEnemies = AliveEnemies(npc) < kMinionEnemyLimit;
    if (IsKin(npc))
    {
        // The special kin never gets the rings: it summons whenever fewer than 3 enemies are alive
        // and erupts otherwise. The ordinary kin summons 1 time in 5 under the same limit and
        // splits the rest evenly between eruption and rings.
        const int32_t state = (Random() & 1u) != 0 && !IsSpecial(npc) ? kStateSpray : kStateVolley;
        return (Random() % 5 == 0 || IsSpecial(npc)) && fewEnemies ? kStateSummon : state;
    }
    // The special subtype stays on the volley and never sprays, and the twin never calls a
    // burrower. For the others a call, 1 time in 5, replaces whichever attack was drawn.
    int32_t state = kStateVolley;
    if (npc.SubType != BurrowingBossSpecial)
        state += static_cast<int32_t>(Random() & 1u);
    if (Random() % 5 == 0 && fewEnemies && npc.SubType != BurrowingBossTwin)
        state = kStateCallBurrower;
    return state;
}

void Surface(Entity_NPC& npc)
{
    // Undoes what travelling did to the body, its shrunken scale and missing collision, and enters
    // the attack at the surfacing step so that SurfaceFirst plays before it.
    npc.State = ChooseAttack(npc);
    npc.StateFrame = 0;
    Step(npc, kSurfacing);
    npc.SetEntityCollisionClass(EntityCollisionClass::All);
    npc.SetScale(1.0f);
}

void TravelUnderground(Entity_NPC& npc)
{
    // The frame is raised before the scale is worked out, so the first update gives 0.98 and the
    // fiftieth gives 0. After that the scale stays at 0 while the count runs on.
    if (npc.StateFrame++ < kSinkFrames)
        npc.SetScale(1.0f - static_cast<float>(npc.StateFrame) / static_cast<float>(kSinkFrames));
    npc.GetSprite().Play("Dirt", false);
    const float reach = 100.0f * RandomFloat();
    // The goal is drawn anew on every update, up to 100 units from the target and at least 20
    // inside the room, so the path wanders around the player instead of ending exactly on them.
    const Vector2 goal = ClampIntoRoom(npc.CalcTargetPosition(0.0f) + RandomVector() * reach, 20.0f);
    npc.Pathfinder.FindGridPath(goal, 1.0f, 100, true);
    // This has to come before ComesUp: Surface turns collision back on, and clearing it afterwards
    // would leave the risen boss without any.
    npc.SetEntityCollisionClass(EntityCollisionClass::None);
    if (ComesUp(npc))
        Surface(npc);
}

void Burrow(Entity_NPC& npc)
{
    ANM2& sprite = npc.GetSprite();
    if (npc.I1 == kGoingUnder)
    {
        sprite.Play("GoUnder", false);
        Step(npc, kDug);
        npc.StateFrame = 0;
        npc.PlaySound(SoundBurrowDown, 1.0f, 2, false, 1.0f);
    }
    else if (npc.I1 == kDug)
    {
        // The empty name asks about the animation now playing. Rings also enters the burrow at
        // this step, after "GoUnder2" has already shown the dig.
        if (!sprite.IsFinished(""))
            return;
        Step(npc, kUnderground);
        npc.StateFrame = 0;
    }
    else
    {
        TravelUnderground(npc);
    }
}

// True once the boss is up and its attack may play.
bool SurfaceFirst(Entity_NPC& npc)
{
    if (npc.I1 != kSurfacing)
        return true;
    ANM2& sprite = npc.GetSprite();
    sprite.Play("ComeUp", false);
    // AI_Type269 raises I2 before the state runs, so the first update after a Step sees 1 and
    // these two sounds are asked for once. The other boss asks for its rumble on every update of
    // the rise.
    if (IsKin(npc) && npc.I2 == 1)
    {
        npc.PlaySound(SoundBurrowUp, 1.0f, 2, false, 1.0f);
        npc.PlaySound(SoundRingCall, 1.0f, 2, false, 1.0f);
    }
    else if (!IsKin(npc))
    {
        npc.PlaySound(SoundSurfaceRumble, 0.8f, 60, false, 1.0f);
    }
    if (sprite.IsFinished(""))
        Step(npc, 1);
    // Still false on the update that finishes the rise, so the attack itself begins on the next
    // one.
    return false;
}

// Where the target will be in 10 frames; the boss's own place without a target.
Vector2 LeadOfTarget(Entity_NPC& npc)
{
    const Entity* target = npc.GetPlayerTarget();
    return target != nullptr ? target->Position + target->Velocity * 10.0f : npc.Position;
}

void Volley(Entity_NPC& npc)
{
    ANM2& sprite = npc.GetSprite();
    sprite.Play("Attack1", false);
    if (!sprite.IsEventTriggered("Shoot"))
        return;
    // Without a target the lead is the boss's own place, so the aim is zero and the aimed shots
    // get no velocity.
    const Vector2 aim = LeadOfTarget(npc) - npc.Position;
    npc.PlaySound(SoundTrailWormCharge, 1.5f, 60, false, 1.0f);
    const Entity_NPC::ProjectileParams params;
    // The special subtype has one fixed pattern; the others toss a coin between shots aimed at the
    // led target and a pattern that ignores the aim.
    if (npc.SubType == BurrowingBossSpecial)
        npc.FireProjectiles(npc.Position, Vector2(10.0f, 6.0f), 9, params);
    else if ((Random() & 1u) == 0)
        npc.FireProjectiles(npc.Position, UnitOrZero(aim) * 10.0f, 3, params);
    else
        npc.FireProjectiles(npc.Position, Vector2(10.0f, 0.0f), 8, params);
}

void Spray(Entity_NPC& npc)
{
    ANM2& sprite = npc.GetSprite();
    sprite.Play("Attack2", false);
    npc.PlaySound(SoundPopUpSpray, 1.0f, 60, false, 1.0f);
    // The two events open and close a window in the animation, and one boss shot is fired on each
    // update inside it, with the lead worked out afresh.
    if (sprite.WasEventTriggered("Shoot") && !sprite.WasEventTriggered("StopShooting"))
        npc.FireBossProjectiles(1, LeadOfTarget(npc), 1.0f, Entity_NPC::ProjectileParams());
}

void CallBurrower(Entity_NPC& npc)
{
    ANM2& sprite = npc.GetSprite();
    sprite.Play("Attack3", false);
    if (!sprite.IsEventTriggered("Shoot"))
        return;
    npc.PlaySound(SoundSpit, 1.0f, 60, false, 1.0f);
    const int32_t type = npc.SubType == BurrowingBossSpecial ? NpcBurrowingWalker : NpcBurrowingShooter;
    if (Entity_NPC* minion = SpawnNpc(type, 0, npc.Position + RandomVector() * 60.0f, &npc))
        minion->Update();
}

void BurrowerAttack(Entity_NPC& npc)
{
    if (!SurfaceFirst(npc))
        return;
    if (npc.State == kStateVolley)
        Volley(npc);
    else if (npc.State == kStateSpray)
        Spray(npc);
    else
        CallBurrower(npc);
    // Checked after the attack has called Play, so it is the attack's animation that is asked
    // about and not the finished "ComeUp".
    if (npc.GetSprite().IsFinished(""))
        npc.State = kStateIdle;
}

float EruptionScale(float e)
{
    // The middle splash is the largest at 1.84. Its neighbours at 0.125 drop to 0.37, and the
    // sizes grow again to 0.86 at both ends.
    return e == 0.0f ? 1.84f : 0.3f + 0.56f * std::fabs(e);
}

void Erupt(Entity_NPC& npc)
{
    ANM2& sprite = npc.GetSprite();
    sprite.Play("Attack1", false);
    if (sprite.IsEventTriggered("Shoot"))
    {
        npc.PlaySound(SoundPopUpSpray, 1.0f, 2, false, 1.0f);
        for (int i = 0; i <= 16; ++i)
        {
            // Seventeen splashes stand 15 units apart, from 120 left of the boss to 120 right.
            // Steps of 0.125 are exact in a float, so the ninth gives exactly 0 and meets the
            // equality test in EruptionScale.
            const float e = -1.0f + 0.125f * static_cast<float>(i);
            SpawnEffect(EffectSplash, npc.Position + Vector2(120.0f * e, 0.0f), &npc, 70, EruptionScale(e));
        }
    }
    if (sprite.IsFinished(""))
        npc.State = kStateIdle;
}

void FireRing(Entity_NPC& npc)
{
    Entity_NPC::ProjectileParams params;
    params.BulletFlags |= kRisingShotFlags;
    params.FallingSpeedModifier = -2.0f;
    params.FallingAccelModifier = -0.06f;
    const bool first = npc.I1 == kFirstRings;
    params.Acceleration = first ? 0.985f : 1.025f;
    // The angle follows StateFrame, so each ring is turned further than the last: at frame 10 it
    // is 1.18 in the first round and 1.2 in the second. NextRingStep zeroes the frame, which
    // starts the second round from the beginning again.
    params.CircleAngle = (first ? 0.118f : 0.12f) * static_cast<float>(npc.StateFrame);
    npc.FireProjectiles(npc.Position, first ? Vector2(6.0f, 3.0f) : Vector2(3.2f, 4.0f), 9, params);
}

void NextRingStep(Entity_NPC& npc)
{
    Step(npc, npc.I1 + 1);
    npc.StateFrame = 0;
}

void Rings(Entity_NPC& npc)
{
    ANM2& sprite = npc.GetSprite();
    switch (npc.I1)
    {
    case kFirstRings:
    case kSecondRings:
        sprite.Play("Attack2Shooting", false);
        ++npc.StateFrame;
        if (sprite.IsEventTriggered("Shoot"))
            FireRing(npc);
        if (npc.StateFrame >= 90)
            NextRingStep(npc);
        break;
    case kFirstRingsEnd:
    case kSecondRingsEnd:
        sprite.Play("Attack2End", false);
        ++npc.StateFrame;
        // Both conditions must hold, so a short end animation still leaves a pause of 31 updates
        // before the next step.
        if (sprite.IsFinished("") && npc.StateFrame >= 31)
            NextRingStep(npc);
        break;
    case kRingsRestart:
        sprite.Play("Attack2Start", false);
        if (!sprite.IsFinished(""))
            break;
        // StateFrame needs no reset here: NextRingStep zeroed it on the way in and this step does
        // not count.
        Step(npc, kSecondRings);
        npc.PlaySound(SoundRingCall, 1.0f, 2, false, 1.0f);
        break;
    case kGoingBackUnder:
    default:
        sprite.Play("GoUnder2", false);
        if (npc.I2 == 1)
            npc.PlaySound(SoundBurrowDown, 1.0f, 2, false, 1.0f);
        if (!sprite.IsFinished(""))
            break;
        // The rings return straight to the burrow without idling, and skip the going-under step
        // because the boss has just dug itself in.
        npc.State = kStateBurrow;
        Step(npc, kDug);
        npc.StateFrame = 0;
        break;
    }
}

void Summon(Entity_NPC& npc)
{
    ANM2& sprite = npc.GetSprite();
    sprite.Play("Summon", false);
    if (sprite.IsEventTriggered("Summon"))
    {
        npc.PlaySound(SoundMonsterSummon, 1.0f, 2, false, 1.0f);
        const int32_t type = IsSpecial(npc) ? NpcBurrowingShooter : NpcChargingWorm;
        // The enemy limit is tested only when the attack is chosen, so two enemies counted then
        // can become four.
        for (int i = 0; i < 2; ++i)
            SpawnNpc(type, 0, FreeSpotNear(npc.Position, 60.0f), &npc);
    }
    if (sprite.IsFinished(""))
        npc.State = kStateIdle;
}

void KinAttack(Entity_NPC& npc)
{
    if (!SurfaceFirst(npc))
        return;
    if (npc.State == kStateVolley)
        Erupt(npc);
    else if (npc.State == kStateSpray)
        Rings(npc);
    else
        Summon(npc);
}

} // namespace

void AI_Type269(Entity_NPC& npc)
{
    // Counted before anything else, so a sub-step begun on one update reads 1 on the next; the
    // sounds that play once depend on it.
    ++npc.I2;
    if (npc.State == Entity_NPC::kStateInit)
    {
        SetUp(npc);
        return;
    }
    switch (npc.State)
    {
    case kStateIdle:
        Idle(npc);
        break;
    case kStateBurrow:
        Burrow(npc);
        break;
    case kStateVolley:
    case kStateSpray:
    case kStateCallBurrower:
    case kStateSummon:
        if (IsKin(npc))
            KinAttack(npc);
        else
            BurrowerAttack(npc);
        break;
    default:
        break;
    }
    npc.Friction *= 0.8f;
    // A boss that dies while sunk would otherwise keep its shrunken scale, down to 0.
    if (npc.IsDead())
        npc.SetScale(1.0f);
}

namespace {
// The second type is registered only if the first registration returns true, since && stops at a
// false.
[[maybe_unused]] const bool kRegistered = NpcRoutineTable::Register(NpcBurrowingBoss, &AI_Type269) &&
                                          NpcRoutineTable::Register(NpcClimbableBurrower, &AI_Type269);
} // namespace
