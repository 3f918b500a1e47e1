// A squat boss that leaps onto where the player is heading and lands with a shockwave, rolls at
// the player, sprays a turning fan of lobbed shots, or spits out a laser shooter. One kind trails
// creep; another comes as a pair and never leaps. Its own creep and blasts do not hurt it.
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
#include "core/ids/WeaponIds.h"
#include "entity/Entity_NPC.h"
#include "entity/NpcRoutineTable.h"
#include "entity/RoomServices.h"
#include "roomgrid/RoomGrid.h"
#include "weapons/Entity_Laser.h"

using ZIRK::Math::Vector2;
using namespace CharacterHelpers;
using namespace BossHelpers;

namespace {

// Values of npc.State, as AI_Type265 dispatches them. Idle is the hub: it picks the jump, roll,
// fan and summon, and those come back to it, the jump by way of Landing. A value not listed runs
// no state code, though creep and friction still apply.
constexpr int32_t kStateIdle = 3;
constexpr int32_t kStateJump = 6;
constexpr int32_t kStateLanding = 7;
constexpr int32_t kStateRoll = 8;
constexpr int32_t kStateFan = 9;
constexpr int32_t kStateLaser = 10;
constexpr int32_t kStateSummon = 13;
constexpr int32_t kTwinTries = 20;
constexpr float kTwinClearance = 80.0f;
constexpr float kRollSpeed = 25.0f;
constexpr float kDegrees = 0.017453292f;
constexpr float kTwoPi = 6.2831853f;
constexpr uint32_t kCreepHit = 0x8;
constexpr uint32_t kBlastHit = 0x4;
constexpr uint64_t kInterpolationPass = static_cast<uint64_t>(EntityFlag::InterpolationUpdate);
constexpr uint64_t kFanShotFlags = 0x20000;

bool Finished(Entity_NPC& npc)
{
    return npc.GetSprite().IsFinished("");
}

void Sound(const Entity_NPC& npc, int32_t id, float volume = 1.0f)
{
    npc.PlaySound(id, volume, 2, false, 1.0f);
}

// Multiplies by about 2^-32, which maps a 32-bit random number onto 0 to 1; 2147483648 gives 0.5,
// for example. Numbers near the top of the range round up in float, so 1.0 itself can come out.
float FreshFraction()
{
    return static_cast<float>(Random()) * 2.3283064e-10f;
}

// Zeroing StateFrame makes Idle serve its full wait again. I1 is left alone, so a state that uses
// it as a phase has to set it on entry or clear it on the way out.
void BackToIdle(Entity_NPC& npc)
{
    npc.State = kStateIdle;
    npc.StateFrame = 0;
}

// The pair's second boss appears where no player stands close, or at the last spot tried.
void SpawnTwin(Entity_NPC& npc)
{
    // Tries spots on a circle of twice the boss's size around it. With no player found, the first
    // spot is taken at once.
    Vector2 spot = npc.Position;
    for (int32_t attempt = 0; attempt < kTwinTries; ++attempt)
    {
        const float a = RandomFloat() * kTwoPi;
        spot = npc.Position + Vector2(std::cos(a), std::sin(a)) * (2.0f * npc.Size);
        Entity* player = NearestPlayer(spot);
        if (player == nullptr || player->Position.Distance(spot) > kTwinClearance)
            break;
    }
    // The boss passes itself as spawner. SetUp compares SpawnerType with Type, and that is what
    // keeps the twin from spawning a twin of its own.
    Spawn(npc.Type, npc.Variant, spot, npc.Velocity, &npc, npc.SubType);
}

void SetUp(Entity_NPC& npc)
{
    npc.State = kStateIdle;
    npc.StateFrame = 0;
    npc.SizeMulti = Vector2(1.2f, 0.5f);
    ColorMod splat;
    splat.SetTint(10.0f / 255.0f, 80.0f / 255.0f, 10.0f / 255.0f, 1.0f);
    splat.SetOffset(100.0f / 255.0f, 100.0f / 255.0f, 80.0f / 255.0f);
    npc.SplatColor = splat;
    if (npc.SubType == RollingBossPair && npc.SpawnerType != npc.Type)
        SpawnTwin(npc);
}

// Creep that another of its kind left, and blasts of its own kind, do nothing to it.
void IgnoreOwnKindHits(Entity_NPC& npc)
{
    // Without damage this frame there is nothing to cancel, so the list of hits is not walked.
    if (npc.GetFrameDamage() <= 0.0f)
        return;
    const auto& hits = npc.GetPendingDamage();
    for (size_t i = 0; i < hits.size(); ++i)
    {
        // For creep the source is the puddle, so its spawner is compared; for a blast the source
        // itself is compared. Unwanted hits are set to zero rather than removed, which keeps the
        // indices valid during the loop.
        const bool ownCreep = (hits[i].Flags & kCreepHit) != 0 && hits[i].Source.SpawnerType == NpcRollingBoss;
        const bool ownBlast = (hits[i].Flags & kBlastHit) != 0 && hits[i].Source.Type == NpcRollingBoss;
        if (ownCreep || ownBlast)
            npc.SetPendingDamageAmount(i, 0.0f);
    }
}

void StartJumpOrRoll(Entity_NPC& npc)
{
    // A coin flip picks the leap for a single boss. The pair fails that test and rolls, but a
    // disabled boss of either sort gets leap set to true, which keeps it out of the roll.
    const bool leap = ((Random() & 1) != 0 && npc.SubType != RollingBossPair) || IsDisabled(npc);
    if (!leap)
    {
        npc.State = kStateRoll;
        // I1 is the phase within a state. Roll and Jump both begin at 0, so it is reset here in
        // case an earlier attack left another value.
        npc.I1 = 0;
        Sound(npc, SoundHeavyRoll);
        return;
    }
    // A confused boss, or one of the pair that got here by being disabled, does nothing and stays
    // in Idle. StateFrame is not reset, so Idle may choose again on the very next call.
    if (npc.HasEntityFlags(EntityFlag::Confused) || npc.SubType == RollingBossPair)
        return;
    Entity* target = npc.GetPlayerTarget();
    // Aims ten frames ahead of the player: a target moving at (4, 0) is led by 40 units to the
    // right. Without a target there is no lead.
    const Vector2 lead = target != nullptr ? target->Velocity * 10.0f : Vector2();
    npc.State = kStateJump;
    npc.TargetPosition = ClampIntoRoom(npc.CalcTargetPosition(0.0f) + lead, npc.Size);
    // V1.X is the blend weight in Jump but the firing angle in Fan. A leftover angle such as 90
    // would be capped to 1 there and carry the boss to its target in a single step, so it must
    // start at 0.
    npc.V1.X = 0.0f;
    npc.I1 = 0;
}

// Counts the living enemies that are not bosses. With two or fewer, half the choices go to the
// summon, except for the creep kind, which gets the fan each time. The max keeps a negative boss
// count from raising the number.
void StartSummonOrFan(Entity_NPC& npc)
{
    const int32_t others = AliveEnemies(npc) - std::max(ActiveRoom().RoomAliveBossCount(), 0);
    if (others <= 2 && Random() % 2 != 0 && npc.SubType != RollingBossCreep)
    {
        npc.State = kStateSummon;
        return;
    }
    npc.State = kStateFan;
    // The fan starts at a random angle from -180 to 180 degrees, and V1.Y holds the sense in which
    // it turns. FanVolley reads both and advances the angle.
    npc.V1.X = 360.0f * FreshFraction() - 180.0f;
    npc.V1.Y = (Random() & 1) != 0 ? 1.0f : -1.0f;
}

void Idle(Entity_NPC& npc)
{
    npc.GetSprite().Play("Idle", false);
    // The count is compared before it is raised, so starting from 0 the first 31 calls just wait.
    // After that each call has a 1 in 20 chance to act, about 20 more calls on average.
    if (npc.StateFrame++ <= 30 || Random() % 20 != 0)
        return;
    // Two times in three the choice is between leap and roll, otherwise between summon and fan.
    if (Random() % 3 != 0)
        StartJumpOrRoll(npc);
    else
        StartSummonOrFan(npc);
}

// I1 is 0 during the take-off animation and 1 in the air. The second phase is tested right after
// the first, so the loop animation starts in the same call in which the take-off ends.
void Jump(Entity_NPC& npc)
{
    ANM2& sprite = npc.GetSprite();
    if (npc.I1 == 0)
    {
        sprite.Play("Jumping", false);
        if (Finished(npc))
            npc.I1 = 1;
    }
    if (npc.I1 == 1)
    {
        sprite.Play("JumpLoop", false);
        // Within about 1.4 units counts as arrived. The rest of the function still runs in this
        // call, so collisions are switched off once more before Landing takes over on the next
        // one.
        if (npc.Position.DistanceSquared(npc.TargetPosition) < 2.0f)
            npc.State = kStateLanding;
    }
    if (sprite.IsEventTriggered("Jump"))
        Sound(npc, SoundHeavyRoll);
    if (npc.I1 == 1 || sprite.WasEventTriggered("Jump"))
    {
        // The weight grows by 0.02 a call up to 1 and is the share of the remaining gap covered in
        // that call. From 100 units away the first call leaves 98 and the second, at 0.04, leaves
        // about 94, so the leap starts slowly and ends fast.
        npc.V1.X = std::min(npc.V1.X + 0.02f, 1.0f);
        npc.Position = npc.Position * (1.0f - npc.V1.X) + npc.TargetPosition * npc.V1.X;
        // In the air the boss touches neither entities nor the grid. Landing turns both back on.
        npc.SetEntityCollisionClass(EntityCollisionClass::None);
        npc.SetGridCollisionClass(EntityGridCollisionClass::None);
    }
}

void Land(Entity_NPC& npc)
{
    for (int32_t k = 0; k < 5; ++k)
    {
        const float b = RandomFloat() * kTwoPi;
        // The distance from the centre is a plain random fraction of 75, so the splashes gather
        // towards the middle instead of filling the circle evenly.
        const Vector2 at = npc.Position + Vector2(std::cos(b), std::sin(b)) * (75.0f * FreshFraction());
        Entity* splash = SpawnEffect(EffectSplash, at, &npc, 0, 2.0f);
        if (splash == nullptr)
            continue;
        ColorMod color;
        color.SetColorize(3.2f, 3.2f, 2.3f, 1.0f);
        splash->SetColor(color, -1, 255, false, true);
    }
    Sound(npc, SoundHeavyRoll);
    Sound(npc, SoundBossLand, 0.8f);
    Run::ShakeScreen(10);
    // Four or five cracks share the full circle evenly: four lie at 0, 90, 180 and 270 degrees,
    // five are 72 degrees apart.
    const int32_t n = (Random() & 1) != 0 ? 5 : 4;
    for (int32_t k = 0; k < n; ++k)
    {
        Entity* crack = Spawn(EntEffect, EffectCrackLine, npc.Position, Vector2(), &npc);
        if (crack == nullptr)
            continue;
        crack->SetParent(&npc);
        crack->SetRotation(360.0f / static_cast<float>(n) * static_cast<float>(k));
    }
    Sound(npc, SoundBossLand);
    ActiveRoom().StartRoomShockwave(npc.Position, 0.04f, 13, 0.025f);
}

void Landing(Entity_NPC& npc)
{
    npc.GetSprite().Play("Landing", false);
    // The grid collision class doubles as a marker for the first call. Jump left it at None and
    // this block sets it to Ground, so later calls skip the move.
    if (npc.GetGridCollisionClass() != EntityGridCollisionClass::Ground)
    {
        const RoomGrid* grid = Grid();
        // A leap can end on an occupied tile. The boss is moved to a free one before its
        // collisions return, so that it does not come down stuck inside an obstacle.
        if (grid != nullptr && grid->GetGridCollisionAtPos(npc.Position) != GridCollisionClass::None)
            npc.Position = grid->FindFreeTilePosition(npc.Position, 80.0f);
        npc.SetEntityCollisionClass(EntityCollisionClass::All);
        npc.SetGridCollisionClass(EntityGridCollisionClass::Ground);
    }
    if (npc.GetSprite().IsEventTriggered("Landed"))
        Land(npc);
    if (Finished(npc))
        BackToIdle(npc);
}

// Three phases in I1: 0 winds up, 1 rolls, and 2 plays the taunt and goes back to Idle.
void Roll(Entity_NPC& npc)
{
    ANM2& sprite = npc.GetSprite();
    if (npc.I1 == 0)
    {
        sprite.Play("RollStart", false);
        if (Finished(npc))
        {
            npc.I1 = 1;
            // Direction is taken once, when the wind-up ends; the roll does not home in
            // afterwards. If the boss stands exactly on its target, UnitOrZero adds nothing.
            npc.Velocity += UnitOrZero(TargetPositionOf(npc) - npc.Position) * kRollSpeed;
        }
        // Held at zero through the wind-up, so the count in the next phase measures the roll
        // alone.
        npc.StateFrame = 0;
        return;
    }
    if (npc.I1 == 1)
    {
        sprite.Play("RollLoop", false);
        // Restores the speed to 25 and keeps the current direction, which undoes the slowing by
        // friction. A zero velocity has no direction to keep and is skipped.
        if (npc.Velocity.LengthSquared() > 0.0f)
            npc.Velocity = npc.Velocity.Normalized() * kRollSpeed;
        // Counting from 0, the test first passes on the 152nd rolling call. Being disabled ends
        // the roll early.
        if (npc.StateFrame++ > 150 || IsDisabled(npc))
            ++npc.I1;
        return;
    }
    sprite.Play("Taunt", false);
    if (Finished(npc))
        npc.State = kStateIdle;
    // Cleared during the taunt too, so that Idle starts its wait from zero.
    npc.StateFrame = 0;
}

// Six directions 60 degrees apart, each left out one time in four, so 4.5 shots on average. With
// V1.X at 10 and V1.Y at -1 the shots lie at 10, 70, 130 and so on, and the next volley starts
// from 1.
void FanVolley(Entity_NPC& npc)
{
    for (int32_t k = 0; k < 6; ++k)
    {
        if ((Random() & 3) == 0)
            continue;
        const float a = (npc.V1.X + 60.0f * static_cast<float>(k)) * kDegrees;
        Entity_NPC::ProjectileParams params;
        params.HeightModifier = -30.0f;
        params.FallingSpeedModifier = 3.0f;
        params.FallingAccelModifier = -0.05f;
        params.Scale = 0.5f + FreshFraction();
        params.BulletFlags |= kFanShotFlags;
        params.Color.SetColorize(0.8f, 1.0f, 0.85f, 1.0f);
        params.Variant = ProjectileBone;
        npc.FireProjectiles(npc.Position, Vector2(std::cos(a), std::sin(a)) * 8.0f, 0, params);
    }
    npc.V1.X += 9.0f * npc.V1.Y;
}

void Fan(Entity_NPC& npc)
{
    ANM2& sprite = npc.GetSprite();
    sprite.Play("Puking", false);
    if (sprite.IsEventTriggered("Shoot"))
        Sound(npc, SoundLobbedSpray);
    // Fires on every third frame between the animation's two events, so the length of the spray is
    // set by the animation and not by a counter.
    if (sprite.WasEventTriggered("Shoot") && !sprite.WasEventTriggered("StopShooting") && npc.IsFrame(3, 0))
        FanVolley(npc);
    if (Finished(npc))
        BackToIdle(npc);
}

void Summon(Entity_NPC& npc)
{
    ANM2& sprite = npc.GetSprite();
    sprite.Play("Attack1", false);
    if (sprite.IsEventTriggered("Shoot"))
    {
        Entity* minion = Spawn(NpcAxisLaserShooter, 0, npc.Position + Vector2(0.0f, 20.0f), Vector2(0.0f, 5.0f), &npc);
        // Gives the new shooter its first update now instead of leaving it for its own turn.
        if (minion != nullptr)
            minion->Update();
        Sound(npc, SoundSkinPull);
        ColorMod dark;
        dark.SetTint(0.0f, 0.0f, 0.0f, 1.0f);
        dark.SetOffset(0.42f, 0.43f, 0.35f);
        // Two to four splats. The first lies exactly where the shooter appeared, the others at
        // random up to 20 units below the boss's centre.
        const int32_t splats = static_cast<int32_t>(Random() % 3) + 2;
        for (int32_t k = 0; k < splats; ++k)
        {
            const Vector2 at = npc.Position + Vector2(0.0f, k == 0 ? 20.0f : 20.0f * FreshFraction());
            Entity* splat = npc.MakeSplat(0.5f + 0.5f * FreshFraction());
            if (splat == nullptr)
                continue;
            splat->Position = at;
            splat->SetColor(dark, -1, 255, false, true);
            splat->Update();
        }
    }
    if (Finished(npc))
        BackToIdle(npc);
}

// The side the laser faces: 0 left, 1 up, 2 right, 3 down.
int32_t LaserSide(const Vector2& direction)
{
    // A tie between the axes goes to the horizontal, so (-5, 5) gives left. A zero vector gives
    // right.
    if (std::abs(direction.X) >= std::abs(direction.Y))
        return direction.X < 0.0f ? 0 : 2;
    return direction.Y < 0.0f ? 1 : 3;
}

// The first letter of the stage picks the row: S for start, L for loop, anything else for the end.
// Left and right share their animations, and Laser flips the sprite for left.
const char* LaserAnimation(const char* stage, int32_t side)
{
    static const char* const kNames[3][4] = {
        {"LaserStartSide", "LaserStartUp", "LaserStartSide", "LaserStartDown"},
        {"LaserLoopSide", "LaserLoopUp", "LaserLoopSide", "LaserLoopDown"},
        {"LaserEndSide", "LaserEndUp", "LaserEndSide", "LaserEndDown"},
    };
    const int32_t row = stage[0] == 'S' ? 0 : (stage[0] == 'L' ? 1 : 2);
    return kNames[row][side];
}

void FireLaser(Entity_NPC& npc, int32_t side)
{
    const float shift = side == 0 ? -35.0f : (side == 2 ? 35.0f : 0.0f);
    // Turns the side into degrees, with Y growing downwards: 0 gives 180, 1 gives 270, 2 gives
    // 360, which wraps to 0, and 3 gives 450, which wraps to 90.
    const float angle = std::fmod(90.0f * static_cast<float>(side) + 180.0f, 360.0f);
    Entity_Laser* laser = ShootAngle(LaserWideBeam, npc.Position, angle, 30, Vector2(shift, -30.0f), &npc);
    if (laser == nullptr)
        return;
    laser->DepthOffset = side == 1 || side == 3 ? -10.0f : 3000.0f;
    laser->Update();
    // Laser watches this reference to learn when the beam is gone.
    npc.SetEntityRef(laser);
}

// Entered from outside this routine: a beam along one axis for as long as the laser lives.
void Laser(Entity_NPC& npc)
{
    ANM2& sprite = npc.GetSprite();
    // TargetPosition holds a direction in this state, not a point in the room as it does in Jump.
    const int32_t side = LaserSide(npc.TargetPosition);
    sprite.FlipX = side == 0;
    switch (npc.I1)
    {
    case 0:
        sprite.Play(LaserAnimation("Start", side), false);
        if (Finished(npc))
            npc.I1 = 1;
        break;
    // Runs for one call, so a single beam is fired; the next phase then waits for it to end.
    case 1:
        sprite.Play(LaserAnimation("Loop", side), false);
        FireLaser(npc, side);
        npc.I1 = 2;
        break;
    case 2:
        if (npc.GetEntityRef() == nullptr)
            npc.I1 = 3;
        break;
    default:
        sprite.Play(LaserAnimation("End", side), false);
        if (Finished(npc))
        {
            BackToIdle(npc);
            // BackToIdle does not touch I1. Left at 3, it would make a later entry into this state
            // begin with the end animation.
            npc.I1 = 0;
        }
        break;
    }
}

void LeaveCreep(Entity_NPC& npc)
{
    // One puddle every 30 steps. Adding Index shifts the step from boss to boss, so several do not
    // drop together, and interpolation passes are skipped because they would add puddles between
    // real steps.
    if (npc.SubType != RollingBossCreep || npc.HasEntityFlags(kInterpolationPass) || Run::IsPaused() ||
        (CurrentStepFacts().FrameCount + npc.Index) % 30 != 0)
        return;
    Entity* creep = Spawn(EntEffect, EffectGreenCreep, npc.Position, Vector2(), &npc);
    if (creep == nullptr)
        return;
    creep->GetSprite().Scale = Vector2(2.5f, 2.5f);
    creep->SetEffectScale(0.75f);
    creep->Update();
}

} // namespace

// The first call sets the boss up and returns, so no state runs before its fields are ready. After
// that, own-kind hits are cancelled first, then one state runs, then creep and friction apply
// whatever the state was.
void AI_Type265(Entity_NPC& npc)
{
    if (npc.State == Entity_NPC::kStateInit)
    {
        SetUp(npc);
        return;
    }
    IgnoreOwnKindHits(npc);
    switch (npc.State)
    {
    case kStateIdle: Idle(npc); break;
    case kStateJump: Jump(npc); break;
    case kStateLanding: Landing(npc); break;
    case kStateRoll: Roll(npc); break;
    case kStateFan: Fan(npc); break;
    case kStateSummon: Summon(npc); break;
    case kStateLaser: Laser(npc); break;
    default: break;
    }
    LeaveCreep(npc);
    npc.Friction *= 0.5f;
}

namespace {

// Registers the routine while static objects are initialised. The variable exists for that side
// effect, hence maybe_unused.
[[maybe_unused]] const bool kRegistered = NpcRoutineTable::Register(NpcRollingBoss, &AI_Type265);

} // namespace
