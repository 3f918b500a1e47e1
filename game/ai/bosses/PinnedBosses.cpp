// Two bosses pinned to where they appeared: one spits volleys, fires rings and calls up hoppers,
// the other fires rings, casts a homing beam down and calls up leapers. The patterned form fires
// rings in changing patterns and nothing else; the spider form throws spiders instead of calling
// hoppers and skips the random ring of the first and the beam of the second. Below 30% of their
// health both look for an attack twice as often.
#include "Math/Angles.h"
#include "Math/Random.h"
#include "ai/CharacterHelpers.h"
#include "ai/bosses/BossHelpers.h"
#include "ai/bosses/BossRoutines.h"
#include "core/Run.h"
#include "core/ids/MonsterIds.h"
#include "core/ids/SoundIds.h"
#include "entity/EntityFlag.h"
#include "entity/Entity_NPC.h"
#include "entity/NpcRoutineTable.h"
#include "entity/RoomServices.h"
#include "weapons/Entity_Laser.h"

#include <cmath>

using ZIRK::Math::Vector2;
using namespace CharacterHelpers;
using namespace BossHelpers;

namespace {

// Runs two stationary bosses as small state machines: the first update anchors them, and each
// later one pulls them back to the anchor before running the routine of the current state. Idle
// rolls for an attack on fixed frames, and the attack returns to idle when its animation finishes.
// I1 separates wind-up from firing, and TargetPosition holds the anchor, so it can't serve for
// aiming. The patterned laser boss also keeps its pattern in I2, its angle and turning side in V1
// and its pause in StateFrame. Both bosses share the plain rings and the anchoring helpers.
constexpr int32_t kStateIdle = 3;
// The spitter spits in this state, while the laser boss fires its beam.
constexpr int32_t kStateVolley = 8;
constexpr int32_t kStateRing = 9;
constexpr int32_t kStateSummon = 13;
// Values of I1 within a state that has a separate wind-up animation.
constexpr int32_t kWindUp = 0;
constexpr int32_t kFiring = 1;
// Frames the patterned form waits after each volley.
constexpr int32_t kPatternPause = 30;
constexpr float kSpitterLift = 60.0f;
constexpr float kLaserBossLift = 40.0f;
// A repeated call sounds at most this often while its state lasts.
constexpr int32_t kCallRepeatFrames = 60;

// Shot behaviours of the rings (what each does belongs to the projectile).
constexpr uint64_t kShotNoGravity = 0x2000;
// Already contains the kShotNoGravity bit, as does kShotWiggleNoGravity below.
constexpr uint64_t kShotRingBase = 0x2080;
constexpr uint64_t kShotCurveLeft = 0x800;
constexpr uint64_t kShotCurveRight = 0x1000;
constexpr uint64_t kShotAccelerate = 0x40;
constexpr uint64_t kShotWiggleNoGravity = 0x402000;
constexpr uint64_t kShotOrbitLeft = 0x40000;
constexpr uint64_t kShotOrbitRight = 0x80000;
constexpr uint64_t kShotStraightOnly = 0x2000000;
// Contains the kShotOrbitLeft bit, so this pattern has no mirrored version.
constexpr uint64_t kShotOrbitWiggle = 0x240000;
constexpr uint64_t kShotHoming = 0x1;
// Statuses that keep a boss from starting its beam.
constexpr uint64_t kBeamBlocked = 0x1000a00;
constexpr int32_t kRingMode = 9;

void GlobalSound(const Entity_NPC& npc, int32_t id, int32_t delay = 2)
{
    // Plays at the champion's pitch, while NpcSound uses a fixed pitch of 1.
    Run::PlaySound(id, 1.0f, delay, false, ChampionPitch(npc));
}

void NpcSound(const Entity_NPC& npc, int32_t id, int32_t delay = 2)
{
    npc.PlaySound(id, 1.0f, delay, false, 1.0f);
}

bool Event(Entity_NPC& npc, const char* name)
{
    return npc.GetSprite().IsEventTriggered(name);
}

bool Finished(Entity_NPC& npc)
{
    return npc.GetSprite().IsFinished("");
}

Vector2 TargetOf(Entity_NPC& npc)
{
    Entity* target = npc.GetPlayerTarget();
    // Without a target the boss's own position stands in, so directions computed from it come out
    // as zero and the spitter's test for a target below fails.
    return target != nullptr ? target->Position : npc.Position;
}

void Ring(Entity_NPC& npc, float speed, int32_t count, const Entity_NPC::ProjectileParams& params)
{
    npc.FireProjectiles(npc.Position, Vector2(speed, static_cast<float>(count)), kRingMode, params);
}

Entity_NPC::ProjectileParams BaseRingParams(const Entity_NPC& npc)
{
    Entity_NPC::ProjectileParams params;
    params.GridCollision = false;
    params.HeightModifier = 18.5f;
    params.FallingSpeedModifier = -2.0f;
    params.FallingAccelModifier = -0.06f;
    params.VelocityMulti = 1.05f;
    // Added with an or, as PlainRings does with its curve bits, so the base behaviours survive in
    // every ring.
    params.BulletFlags |= kShotRingBase;
    params.TargetPosition = npc.Position;
    return params;
}

// The frames between looks for an attack: half as many below 30% of the health.
int32_t AttackPeriod(const Entity_NPC& npc)
{
    // Callers use this as a frame interval: a one in four roll comes up about every 80 frames on
    // average, and about every 40 once health is low.
    return HealthFraction(npc) < 0.3f ? 10 : 20;
}

bool StartState(Entity_NPC& npc, int32_t state)
{
    npc.State = state;
    // Starts each state at its wind-up, whatever the previous one left in I1.
    npc.I1 = kWindUp;
    return true;
}

// The first frame anchors the boss a little above where it appeared, unless it is worn as a form.
void Anchor(Entity_NPC& npc, float lift)
{
    npc.State = kStateIdle;
    npc.StateFrame = 0;
    if (npc.FormType == 0)
        npc.Position.Y -= lift;
    // Stored after the lift, so HoldAtAnchor pulls towards the raised spot and not the one where
    // the boss appeared.
    npc.TargetPosition = npc.Position;
}

// Every later frame the anchor pulls the boss back.
void HoldAtAnchor(Entity_NPC& npc)
{
    npc.Friction *= 0.8f;
    // The velocity is the whole gap to the anchor: pushed 10 units right, the boss gets -10 in X,
    // and at the anchor it gets none.
    npc.Velocity = npc.TargetPosition - npc.Position;
}

void BackToIdleWhenDone(Entity_NPC& npc)
{
    if (Finished(npc))
    {
        npc.State = kStateIdle;
        npc.I1 = kWindUp;
    }
}

// ---- The spitter (type 262) ----

void SpitterIdle(Entity_NPC& npc)
{
    npc.GetSprite().Play("Idle", false);
    const int32_t p = AttackPeriod(npc);
    const bool patterned = npc.SubType == GorgingFormPatterned;
    const bool spiders = npc.SubType == GorgingFormSpiders;
    // Y grows downwards, so the target has to be more than 40 units below: with the boss at 200,
    // beyond 240. The attacks are tried in order, and the first to pass its roll wins.
    if (!patterned && npc.Position.Y < TargetOf(npc).Y - 40.0f && npc.IsFrame(p, 0) && (Random() & 3) == 0)
    {
        StartState(npc, kStateVolley);
        return;
    }
    // The patterned form goes straight to its rings without a roll, so it can't reach the summon
    // below.
    if (patterned || (!spiders && npc.IsFrame(p, 0) && Random() % 3 == 0))
    {
        StartState(npc, kStateRing);
        return;
    }
    // Looked at half as often as the other attacks, every 40 frames or every 20 at low health, and
    // only while few enough enemies are alive.
    if (AliveEnemies(npc) <= (spiders ? 6 : 4) && npc.IsFrame(2 * p, 0) && (Random() & 1) == 0)
        StartState(npc, kStateSummon);
}

void SpitterVolley(Entity_NPC& npc)
{
    npc.GetSprite().Play("Spit", false);
    GlobalSound(npc, SoundSpitCall, kCallRepeatFrames);
    if (Event(npc, "Shoot"))
    {
        Vector2 t = TargetOf(npc);
        // A target not clearly below is aimed at lower down, so the volley lands in front of it.
        if (UnitOrZero(t - npc.Position).Y < 0.3f)
            t.Y += 100.0f;
        // Fires 15 shots at the adjusted point. For a target 200 across and 30 down the unit Y is
        // about 0.15, below 0.3, so the aim moves to 130 down.
        npc.FireBossProjectiles(15, t, 0.0f, Entity_NPC::ProjectileParams());
        GlobalSound(npc, SoundSpitVolley);
    }
    if (Finished(npc))
        npc.State = kStateIdle;
}

Entity_NPC::ProjectileParams PatternParams(const Entity_NPC& npc)
{
    Entity_NPC::ProjectileParams params;
    params.FallingSpeedModifier = -1.0f;
    params.Scale = 1.5f;
    params.TargetPosition = npc.Position;
    return params;
}

void FireRings(Entity_NPC& npc, const Entity_NPC::ProjectileParams& params, float from, float to, float step,
               int32_t count, int32_t wiggleStep)
{
    Entity_NPC::ProjectileParams ring = params;
    // Both ends are included, and the sign of the step picks the comparison: 12 to 6 by -2 fires
    // four rings at 12, 10, 8 and 6. The step must not be 0, or the speed would never reach its
    // end.
    for (float speed = from; step > 0.0f ? speed <= to : speed >= to; speed += step)
    {
        Ring(npc, speed, count, ring);
        // Each ring starts its wiggle a little later in the cycle than the one before, so the
        // seven rings from 4 to 10 don't swing in step.
        ring.WiggleFrameOffset += wiggleStep;
    }
}

void SpitterPattern(Entity_NPC& npc)
{
    Entity_NPC::ProjectileParams params = PatternParams(npc);
    const Vector2 toTarget = UnitOrZero(TargetOf(npc) - npc.Position);
    // One of four patterns with equal odds, drawn again for each volley. The rings of a pattern
    // all leave in the same update and spread out only through their different speeds.
    switch (Random() & 3)
    {
    case 0:
        params.BulletFlags |= ((Random() & 1) != 0 ? kShotCurveRight : kShotCurveLeft) | kShotNoGravity;
        Ring(npc, 15.0f, 9, params);
        break;
    case 1:
        params.BulletFlags |= kShotAccelerate;
        params.CircleAngle = NormalizeAngle(360.0f * RandomFloat());
        FireRings(npc, params, 12.0f, 6.0f, -2.0f, 10, 0);
        break;
    case 2:
        params.BulletFlags |= kShotWiggleNoGravity;
        // The direction to the target goes along with a limit on the dot product, so these two
        // patterns depend on where the target stands; the first two don't.
        params.FireDirectionLimit = toTarget;
        params.DotProductLimit = 0.3f;
        FireRings(npc, params, 4.0f, 10.0f, 1.0f, 10, 2);
        break;
    default:
        params.BulletFlags |= ((Random() & 1) != 0 ? kShotOrbitRight : kShotOrbitLeft) | kShotNoGravity;
        params.FireDirectionLimit = toTarget;
        params.DotProductLimit = 0.25f;
        params.FallingAccelModifier = -0.003f;
        FireRings(npc, params, 12.0f, 6.0f, -2.0f, 10, 0);
        break;
    }
}

// The plain rings of both bosses: a curving ring, a ring curving the other way, an inner ring and
// a slower one that curves both ways, or a straight ring.
void PlainRings(Entity_NPC& npc, Entity_NPC::ProjectileParams params, int32_t full, int32_t half, int32_t wide)
{
    // The counts come from the caller: full for a single curving ring, half for each of a pair,
    // wide for the straight ring. The params are a copy, so the bits added here don't reach the
    // caller.
    switch (Random() & 3)
    {
    case 0:
        params.BulletFlags |= kShotCurveLeft;
        Ring(npc, 10.0f, full, params);
        break;
    case 1:
        params.BulletFlags |= kShotCurveRight;
        Ring(npc, 10.0f, full, params);
        break;
    case 2:
        params.BulletFlags |= kShotCurveLeft;
        Ring(npc, 10.0f, half, params);
        // The left bit is still set from the first ring, which is why the slower one carries both
        // curves.
        params.BulletFlags |= kShotCurveRight;
        Ring(npc, 7.0f, half, params);
        break;
    default:
        Ring(npc, 10.0f, wide, params);
        break;
    }
}

void SpitterRing(Entity_NPC& npc)
{
    npc.GetSprite().Play("FireRing", false);
    if (Event(npc, "Shoot"))
    {
        // The patterned form sets up its own params and skips the ring sound as well as the shared
        // base.
        if (npc.SubType == GorgingFormPatterned)
        {
            SpitterPattern(npc);
        }
        else
        {
            NpcSound(npc, SoundRingVolley);
            Entity_NPC::ProjectileParams params = BaseRingParams(npc);
            params.Variant = 2;
            PlainRings(npc, params, 9, 5, 9);
        }
    }
    if (Finished(npc))
        npc.State = kStateIdle;
}

void CallHopper(Entity_NPC& npc)
{
    Entity_NPC* hopper = SpawnNpc(NpcHopper, 0, npc.Position, &npc);
    if (hopper == nullptr)
        return;
    // The hopper starts at the boss but is sent to a free spot near a point 150 units below it.
    hopper->TargetPosition = FreeSpotNear(Vector2(npc.Position.X, npc.Position.Y + 150.0f), 40.0f);
    hopper->State = 4;
    // State, state frame and sprite frame are set together, so that the hopper joins its hop at
    // frame 5 with logic and animation in step.
    hopper->StateFrame = 5;
    Restart(hopper->GetSprite(), "Hop");
    hopper->GetSprite().SetFrame(5.0f);
}

void SpitterSummon(Entity_NPC& npc)
{
    // The tell has to play out first. The call that sees it finish only switches I1, so the summon
    // animation begins on the next one.
    if (npc.I1 == kWindUp)
    {
        npc.GetSprite().Play("SummonTell", false);
        NpcSound(npc, SoundSummonTell, kCallRepeatFrames);
        if (Finished(npc))
            npc.I1 = kFiring;
        return;
    }
    npc.GetSprite().Play("Summon", false);
    if (Event(npc, "Shoot"))
    {
        if (npc.SubType == GorgingFormSpiders)
        {
            const Vector2 spot = FreeSpotNear(TargetOf(npc), 0.0f);
            Entity_NPC::ThrowSpider(npc.Position, &npc, spot, false, -30.0f);
            // Every summon throws one spider and half of them a second, with its own search for a
            // free spot near the target.
            if ((Random() & 1) == 0)
                Entity_NPC::ThrowSpider(npc.Position, &npc, FreeSpotNear(TargetOf(npc), 0.0f), false, -30.0f);
        }
        else
        {
            CallHopper(npc);
        }
        NpcSound(npc, SoundSpitVolley);
    }
    if (Finished(npc))
    {
        npc.State = kStateIdle;
        npc.I1 = kWindUp;
    }
}

// ---- The laser boss (type 263) ----

// The summon chance falls by half with each enemy alive beyond the first.
float SummonChance(int32_t alive)
{
    static constexpr float kChance[5] = {1.0f, 1.0f, 0.5f, 0.25f, 0.125f};
    // The table has an entry for 0 to 4 alive; above that the chance is 0, which also keeps the
    // index in range.
    return alive >= 0 && alive <= 4 ? kChance[alive] : 0.0f;
}

void LaserBossChoose(Entity_NPC& npc)
{
    const int32_t p = AttackPeriod(npc);
    const int32_t alive = AliveEnemies(npc);
    // With at most one enemy alive the chance is 1, so a summon wins on the first frame the roll
    // is due. With two it is a half, and the later attacks get their turn when it fails.
    if (alive <= 4 && npc.IsFrame(p, 0) && RandomFloat() < SummonChance(alive))
    {
        StartState(npc, kStateSummon);
        return;
    }
    // The beam needs at least three enemies alive and grows likelier with more: 12 / 3 gives one
    // in four, 12 / 4 one in three, 12 / 5 rounds down to one in two.
    if (npc.SubType != GorgingFormSpiders && alive >= 3 && npc.IsFrame(p, 0) && RandomInt(12 / alive) == 0 &&
        !npc.HasEntityFlags(kBeamBlocked))
    {
        StartState(npc, kStateVolley);
        return;
    }
    if (npc.IsFrame(p, 0) && (Random() & 1) == 0)
        StartState(npc, kStateRing);
}

void LaserBossIdle(Entity_NPC& npc)
{
    npc.GetSprite().Play("Idle", false);
    // For the patterned form whatever is chosen here is overwritten below.
    LaserBossChoose(npc);
    if (npc.SubType != GorgingFormPatterned)
        return;
    // The patterned form fires nothing but its patterns, once its pause has run out.
    npc.State = kStateRing;
    npc.I1 = kWindUp;
    // The pattern, angle and side are drawn again on every idle frame; the draw of the last one
    // stays fixed for the whole volley.
    npc.I2 = static_cast<int32_t>(Random() & 3);
    npc.V1.X = 360.0f * RandomFloat() - 180.0f;
    npc.V1.Y = (Random() & 1) != 0 ? 1.0f : -1.0f;
    // Tested before it is lowered: a pause of 30 keeps the boss idle for 30 updates and lets the
    // 31st start the rings. Anchor leaves it at 0, so the first volley comes without a wait.
    if (npc.StateFrame-- > 0)
        npc.State = kStateIdle;
}

void LaserBossBeam(Entity_NPC& npc)
{
    if (npc.I1 == kWindUp)
    {
        npc.GetSprite().Play("Charging", false);
        GlobalSound(npc, SoundSummonTell, kCallRepeatFrames);
        if (Finished(npc))
            npc.I1 = kFiring;
        return;
    }
    npc.GetSprite().Play("Shooting", false);
    if (Event(npc, "Shoot"))
    {
        NpcSound(npc, SoundPinnedLaser);
        // Fired at 90 degrees, which is straight down with Y growing downwards; homing does the
        // rest.
        if (Entity_Laser* laser = ShootAngle(1, npc.Position, 90.0f, 10, Vector2(0.0f, -30.0f), &npc))
        {
            laser->DepthOffset = 100.0f;
            laser->SetHomingType(1);
            // Updated at once, after depth and homing are set, so that its first step already uses
            // them.
            laser->Update();
        }
    }
    BackToIdleWhenDone(npc);
}

void LaserBossPattern(Entity_NPC& npc)
{
    Entity_NPC::ProjectileParams params;
    params.HeightModifier = 18.5f;
    params.FallingSpeedModifier = -2.0f;
    params.FallingAccelModifier = -0.06f;
    params.Scale = 1.75f;
    params.TargetPosition = npc.Position;
    const float t = static_cast<float>(npc.GetFrameCount());
    // Called on every update after the shoot event, so each pattern limits its own rate: a ring
    // every 3 frames, or every 10 for the last. Offsetting by the index keeps several bosses from
    // firing on the same frame.
    switch (npc.I2)
    {
    case 0:
        if (!npc.IsFrame(3, npc.Index))
            return;
        // The angle stays the same for the whole volley, so successive rings follow each other
        // along the same eight lines.
        params.CircleAngle = npc.V1.X;
        params.BulletFlags = kShotStraightOnly;
        Ring(npc, 10.0f, 8, params);
        break;
    case 1:
        if (!npc.IsFrame(3, npc.Index))
            return;
        params.CircleAngle = npc.V1.X;
        params.FallingAccelModifier = -0.05f;
        // The sign in V1.Y picks the turning side, so all rings of one volley bend the same way.
        params.BulletFlags |= (npc.V1.Y < 0.0f ? kShotOrbitLeft : kShotOrbitRight) | kShotNoGravity;
        Ring(npc, 10.0f, 8, params);
        break;
    case 2:
        if (!npc.IsFrame(3, npc.Index))
            return;
        params.BulletFlags |= kShotOrbitWiggle;
        // Swings the rings to and fro by up to 0.2 around the drawn angle, one full swing taking
        // about 42 frames.
        params.CircleAngle = npc.V1.X + 0.2f * std::sin(0.15f * t);
        Ring(npc, 5.0f, 7, params);
        break;
    default:
        if (!npc.IsFrame(10, npc.Index))
            return;
        params.BulletFlags |= kShotHoming;
        params.HomingStrength = 0.3f;
        // The angle advances by 1.5 a frame, which makes 15 between two rings ten frames apart.
        params.CircleAngle = npc.V1.X + 1.5f * t;
        Ring(npc, 5.0f, 5, params);
        break;
    }
}

void LaserBossRings(Entity_NPC& npc)
{
    if (npc.I1 == kWindUp)
    {
        npc.GetSprite().Play("Charging", false);
        NpcSound(npc, SoundSpitCall, kCallRepeatFrames);
        if (Finished(npc))
            npc.I1 = kFiring;
        return;
    }
    npc.GetSprite().Play("Shooting", false);
    if (npc.SubType == GorgingFormPatterned)
    {
        // Stays true for the rest of the animation once the event has passed, which gives a stream
        // of rings. The other forms test for the event itself and fire once.
        if (npc.GetSprite().WasEventTriggered("Shoot"))
            LaserBossPattern(npc);
    }
    else if (Event(npc, "Shoot"))
    {
        NpcSound(npc, SoundRingVolley);
        Entity_NPC::ProjectileParams params = BaseRingParams(npc);
        params.Scale = 1.8f;
        PlainRings(npc, params, 9, 6, 11);
    }
    if (Finished(npc))
    {
        npc.State = kStateIdle;
        npc.I1 = kWindUp;
        // Set for every form, but only the patterned form's idle counts it down.
        npc.StateFrame = kPatternPause;
    }
}

void CallLeaper(Entity_NPC& npc)
{
    Entity_NPC* leaper = SpawnNpc(NpcLeapingHopper, 0, Vector2(npc.Position.X, npc.Position.Y - 60.0f), &npc);
    if (leaper == nullptr)
        return;
    // The leaper appears 60 units above the boss but comes down at a free spot searched for around
    // the boss.
    leaper->TargetPosition = FreeSpotNear(npc.Position, 150.0f);
    leaper->State = 6;
    // As with the hopper, matches the sprite frame set below, so the jump is joined partway
    // through.
    leaper->StateFrame = 5;
    Restart(leaper->GetSprite(), "BigJumpUp");
    leaper->GetSprite().SetFrame(5.0f);
    // Drawn above everything while it is in the air.
    leaper->RenderZOffset = 100000;
}

void LaserBossSummon(Entity_NPC& npc)
{
    // There is no wind-up here, so I1 plays no part: the call sound, the throw and the return to
    // idle all hang on this one animation.
    npc.GetSprite().Play("Spawn", false);
    NpcSound(npc, SoundSummonCroak, kCallRepeatFrames);
    if (Event(npc, "Shoot"))
    {
        NpcSound(npc, SoundSpitVolley);
        if (npc.SubType == GorgingFormSpiders)
            Entity_NPC::ThrowSpider(Vector2(npc.Position.X, npc.Position.Y + 0.5f), &npc, TargetOf(npc), true, -100.0f);
        else
            CallLeaper(npc);
    }
    BackToIdleWhenDone(npc);
}

} // namespace

void AI_Type262(Entity_NPC& npc)
{
    if (npc.State == Entity_NPC::kStateInit)
    {
        // The anchor has to exist before HoldAtAnchor runs, so this first update does nothing else
        // and attacks can begin on the next.
        Anchor(npc, kSpitterLift);
        return;
    }
    // Runs before the state routine in every state, so the boss is held in place during its
    // attacks too.
    HoldAtAnchor(npc);
    switch (npc.State)
    {
    case kStateIdle:
        SpitterIdle(npc);
        break;
    case kStateVolley:
        SpitterVolley(npc);
        break;
    case kStateRing:
        SpitterRing(npc);
        break;
    case kStateSummon:
        SpitterSummon(npc);
        break;
    default:
        break;
    }
}

void AI_Type263(Entity_NPC& npc)
{
    if (npc.State == Entity_NPC::kStateInit)
    {
        Anchor(npc, kLaserBossLift);
        return;
    }
    // Same order as for the spitter: hold first, then act.
    HoldAtAnchor(npc);
    switch (npc.State)
    {
    case kStateIdle:
        LaserBossIdle(npc);
        break;
    case kStateVolley:
        LaserBossBeam(npc);
        break;
    case kStateRing:
        LaserBossRings(npc);
        break;
    case kStateSummon:
        LaserBossSummon(npc);
        break;
    default:
        break;
    }
}

namespace {

// Registered while static objects are initialised. The bool exists only to make that call happen,
// hence the attribute against unused warnings.
[[maybe_unused]] const bool kSpitterRegistered = NpcRoutineTable::Register(NpcPinnedSpitterBoss, &AI_Type262);
[[maybe_unused]] const bool kLaserBossRegistered = NpcRoutineTable::Register(NpcPinnedLaserBoss, &AI_Type263);

} // namespace
