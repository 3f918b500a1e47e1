// Charging bosses: a pair that fights together (a lobber walking the grid axes and a charger that
// fires spreads and runs across the room in lanes, unhurt by its partner), and a charger that
// fires a ring, shoots a beam downward, charges while steering to the player's row and darkens
// the room.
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
#include "entity/FeedbackServices.h"
#include "entity/NpcRoutineTable.h"
#include "roomgrid/RoomGrid.h"
#include "weapons/Entity_Laser.h"
#include "weapons/Entity_Projectile.h"

using ZIRK::Math::Vector2;
using namespace CharacterHelpers;
using namespace BossHelpers;

namespace {

// The pair in AI_Type82 uses Walk, Charge and Spread, and for the lobber Charge stands for its
// throw.
constexpr int32_t kStateWalk = 4;
constexpr int32_t kStateCharge = 8;
constexpr int32_t kStateSpread = 9;
// Ring and Beam share the numbers 8 and 9 with Charge and Spread. They do not clash because
// AI_Type267 alone uses them, on a different boss type.
constexpr int32_t kStateRing = 8;
constexpr int32_t kStateBeam = 9;
constexpr int32_t kStateWrapCharge = 10;
constexpr int32_t kStateDarkness = 16;
constexpr uint64_t kLobFlags = 0x102;
constexpr float kLaneSpeed = 18.0f;
constexpr float kLaneOffScreen = 200.0f;
constexpr float kWrapSpeed = 22.0f;
constexpr float kWrapOffScreen = 100.0f;
constexpr uint64_t kFearOrShrinkOnly = kFearOrShrink;

// Without a target the velocity is zero, so Spread then adds no lead to its aim.
Vector2 TargetVelocityOf(Entity_NPC& npc)
{
    const Entity* target = npc.GetPlayerTarget();
    return target != nullptr ? target->Velocity : Vector2();
}

// The heavy lob of the partner: one large shot high over the target.
void Lob(Entity_NPC& npc)
{
    npc.PlaySound(SoundLobShot, 1.0f, 2, false, 1.0f);
    auto* shot = Entity_Projectile::From(
        npc.FireBossProjectiles(1, TargetPositionOf(npc), 10.0f, Entity_NPC::ProjectileParams()));
    if (shot == nullptr)
        return;
    // The shot is reshaped before its first Update, so that even its first movement uses the
    // changed values.
    shot->AddProjectileFlags(kLobFlags);
    shot->AddFallingAccel(-0.3f);
    shot->Scale = 1.6f;
    shot->FallingSpeed = shot->FallingSpeed * 0.7f - 13.0f;
    shot->AddHeight(-27.0f);
    shot->Velocity *= 0.55f;
    // Moves the starting point 10 units to the side the sprite faces.
    shot->Position.X += npc.GetSprite().FlipX ? -10.0f : 10.0f;
    shot->Update();
}

// While walking, each update has a chance of one in 40 to start the throw, which resets StateFrame
// so that the attack counts from zero.
void RunLobber(Entity_NPC& npc)
{
    npc.Friction *= 0.8f;
    if (npc.State == kStateWalk)
    {
        npc.Pathfinder.MoveRandomlyAxisAligned(1.0f, false);
        npc.AnimWalkFrame("Walk", "Walk", 3.0f);
        if (Random() % 40 == 0)
        {
            npc.State = kStateCharge;
            npc.StateFrame = 0;
            Restart(npc.GetSprite(), "Attack");
        }
    }
    else if (npc.State == kStateCharge)
    {
        // The counter is raised inside the test, so the second branch sees the new value. The shot
        // leaves on the tenth update of the attack, and walking resumes when the counter reaches
        // 31.
        if (npc.StateFrame++ == 9)
            Lob(npc);
        else if (npc.StateFrame >= 31)
            npc.State = kStateWalk;
    }
}

// Hits whose source is the partner, or was sent by it, count for nothing.
void IgnorePartnerHits(Entity_NPC& npc)
{
    if (!(npc.GetFrameDamage() > 0.0f))
        return;
    const auto& hits = npc.GetPendingDamage();
    // Entries are set to zero rather than taken out, so the indices stay valid throughout the
    // loop.
    for (size_t i = 0; i < hits.size(); ++i)
    {
        if (hits[i].Source.Type == NpcLobbingPartnerBoss || hits[i].Source.SpawnerType == NpcLobbingPartnerBoss)
            npc.SetPendingDamageAmount(i, 0.0f);
    }
}

// Tries the spread first, then the charge. A charge can start from any row with a chance of one in
// 120, or of one in 80 when the target is less than 20 units above or below. A disabled boss can
// still fire its spread but does not charge.
void ChargerWalk(Entity_NPC& npc)
{
    npc.Pathfinder.MoveRandomlyBoss(false);
    npc.AnimWalkFrame("Walk", "Walk", 2.0f);
    const Vector2 e = npc.CalcTargetPosition(0.0f) - npc.Position;
    if (Random() % 30 == 0 && e.Length() < 200.0f)
    {
        npc.State = kStateSpread;
        npc.StateFrame = 0;
        Restart(npc.GetSprite(), "Attack");
        return;
    }
    const bool often = Random() % 120 == 0;
    const bool level = !often && std::abs(e.Y) < 20.0f && Random() % 80 == 0;
    if (!(often || level) || IsDisabled(npc))
        return;
    Run::PlaySound(SoundBossDash, 1.0f, 2, false, ChampionPitch(npc));
    npc.State = kStateCharge;
    npc.GetSprite().FlipX = e.X < 0.0f;
    // The starting point is kept for PassedStart, which ends the run where it began.
    npc.TargetPosition = npc.Position;
    Restart(npc.GetSprite(), "Charge");
    // In a charge StateFrame holds the number of trips round the room, from 1 to 3, not a time.
    npc.StateFrame = 1 + static_cast<int32_t>(Random() % 3);
}

void Spread(Entity_NPC& npc)
{
    if (npc.StateFrame++ != 13)
    {
        if (npc.StateFrame >= 31)
            npc.State = kStateWalk;
        return;
    }
    npc.PlaySound(SoundBossGurgle, 1.0f, 2, false, 1.0f);
    // Aims at where the target will be after ten updates at its present velocity: a target moving
    // 3 units per update is led by 30.
    const Vector2 aim = TargetPositionOf(npc) + TargetVelocityOf(npc) * 10.0f - npc.Position;
    npc.FireProjectiles(npc.Position, UnitOrZero(aim) * 9.2f, 2, Entity_NPC::ProjectileParams());
}

// "Past" depends on the running direction: left of the start when the sprite is flipped, right of
// it otherwise.
bool PassedStart(const Entity_NPC& npc)
{
    return npc.GetSprite().FlipX ? npc.Position.X < npc.TargetPosition.X : npc.Position.X > npc.TargetPosition.X;
}

// Wraps a run past one side of the room round to the other; true when it wrapped.
bool WrapAcross(Entity_NPC& npc, float offScreen)
{
    const Vector2 tl = RoomTopLeft();
    const Vector2 br = RoomBottomRight();
    const bool left = npc.GetSprite().FlipX;
    // The boss re-enters as far outside the opposite edge as it left, and keeps its height; a
    // change of lane is up to the caller.
    if (!left && npc.Position.X > br.X + offScreen)
    {
        npc.Position.X = tl.X - offScreen;
        return true;
    }
    if (left && npc.Position.X < tl.X - offScreen)
    {
        npc.Position.X = br.X + offScreen;
        return true;
    }
    return false;
}

// The boss stays in its wind-up until "Charge" has finished. Then it runs, losing one trip at each
// wrap, and goes back to walking once none are left and it passes its starting column.
void LaneCharge(Entity_NPC& npc)
{
    ANM2& sprite = npc.GetSprite();
    if (sprite.IsFinished("Charge"))
        sprite.Play("Charge Shake", false);
    if (!sprite.IsPlaying("Charge Shake"))
        return;
    npc.Velocity.X = sprite.FlipX ? -kLaneSpeed : kLaneSpeed;
    if (WrapAcross(npc, kLaneOffScreen))
    {
        --npc.StateFrame;
        const Vector2 tl = RoomTopLeft();
        const Vector2 br = RoomBottomRight();
        const float h = br.Y - tl.Y;
        // Each wrap moves the run down by 0.3 of the room height, and too low a lane goes back up
        // by three such steps. In a room from 140 to 420, a run at 200 goes on to 284 and 368; the
        // next step gives 452, past the limit of 380, and so 200 again.
        npc.Position.Y += h * 0.3f;
        if (npc.Position.Y > br.Y - 40.0f)
            npc.Position.Y -= 3.0f * h * 0.3f;
    }
    if (npc.StateFrame <= 0 && PassedStart(npc))
        npc.State = kStateWalk;
}

void RunCharger(Entity_NPC& npc)
{
    // Must come before the states run, so that the partner's hits are cancelled whatever the
    // charger is doing.
    IgnorePartnerHits(npc);
    // The class is set again on each update, so the side walls count again as soon as the charge
    // is over.
    npc.SetGridCollisionClass(npc.State == kStateCharge ? EntityGridCollisionClass::WallsY
                                                         : EntityGridCollisionClass::Walls);
    npc.Friction *= 0.8f;
    if (npc.State == kStateWalk)
        ChargerWalk(npc);
    else if (npc.State == kStateSpread)
        Spread(npc);
    else if (npc.State == kStateCharge)
        LaneCharge(npc);
}

bool IsDark()
{
    return Feedback().DarknessModifier() > 0.0f;
}

void StartWrapCharge(Entity_NPC& npc, const Vector2& d)
{
    npc.PlaySound(SoundBossDash, 1.0f, 2, false, 1.0f);
    npc.GetSprite().FlipX = d.X < 0.0f;
    Restart(npc.GetSprite(), "Charge");
    npc.TargetPosition = npc.Position;
    npc.State = kStateWrapCharge;
    npc.StateFrame = 0;
}

// The attacks are tried in a fixed order: darkness, ring, charge, beam. The first that passes its
// roll ends the function, so a later one gets its chance only when the earlier ones fail.
void DarkenerWalk(Entity_NPC& npc, const Vector2& d)
{
    ++npc.StateFrame;
    npc.GetSprite().Play("Walk", false);
    npc.Pathfinder.MoveRandomlyBoss(false);
    const bool tenth = npc.IsFrame(10, npc.Index);
    // Darkness is not started again while the room is still dark. Fear or shrinking brings it on
    // at once; otherwise it needs the 60-frame beat and a roll of three in four.
    if (!IsDark() && (npc.HasEntityFlags(kFearOrShrinkOnly) || (npc.IsFrame(60, npc.Index) && (Random() & 3) != 3)))
    {
        npc.State = kStateDarkness;
        npc.StateFrame = 0;
        Run::PlaySound(SoundBossSpit, 1.0f, 2, false, ChampionPitch(npc));
        return;
    }
    if (tenth && Random() % 6 == 0)
    {
        npc.State = kStateRing;
        npc.StateFrame = 0;
        return;
    }
    const bool level = std::abs(d.Y) < 20.0f && tenth && (Random() & 1) == 0;
    // In the dark the boss can charge from any row, at a chance of one in five per beat instead of
    // one in two.
    const bool dark = !level && IsDark() && tenth && Random() % 5 == 0;
    if ((level || dark) && !IsDisabled(npc))
    {
        StartWrapCharge(npc, d);
        return;
    }
    // BeamDown fires straight down, so the beam is considered only when the target is below the
    // boss and less than 40 units to the side.
    if (std::abs(d.X) < 40.0f && d.Y > 0.0f && tenth && (Random() & 1) == 0)
    {
        npc.State = kStateBeam;
        npc.StateFrame = 0;
    }
}

void BackToWalkWhenDone(Entity_NPC& npc)
{
    if (!npc.GetSprite().IsFinished(""))
        return;
    npc.State = kStateWalk;
    npc.StateFrame = 0;
}

void Ring(Entity_NPC& npc)
{
    ++npc.StateFrame;
    npc.GetSprite().Play("Attack1", false);
    // The shot follows an animation event and not a frame count, so changing the animation's
    // timing moves the attack with it.
    if (npc.GetSprite().IsEventTriggered("Shoot"))
    {
        Run::PlaySound(SoundDarkRingShot, 1.0f, 2, false, ChampionPitch(npc));
        Entity_NPC::ProjectileParams params;
        params.HeightModifier = -17.0f;
        params.FallingSpeedModifier = 1.3f;
        npc.FireProjectiles(npc.Position, Vector2(9.0f, 12.0f), 9, params);
    }
    BackToWalkWhenDone(npc);
}

void BeamDown(Entity_NPC& npc)
{
    ++npc.StateFrame;
    npc.GetSprite().Play("Attack2", false);
    if (npc.GetSprite().IsEventTriggered("Shoot"))
    {
        Entity_Laser* laser = ShootAngle(1, Vector2(npc.Position.X, npc.Position.Y + 5.0f), 90.0f, 10,
                                         Vector2(0.0f, -20.0f), &npc);
        if (laser != nullptr)
            laser->Update();
    }
    BackToWalkWhenDone(npc);
}

// StateFrame is 0 during the wind-up, 1 once the run begins, and rises with each wrap. It passes 2
// after the second wrap, and the run then ends at the starting column.
void WrapCharge(Entity_NPC& npc, const Vector2& d)
{
    ANM2& sprite = npc.GetSprite();
    if (sprite.IsEventTriggered("Charge"))
        npc.StateFrame = 1;
    if (sprite.IsFinished(""))
        sprite.Play("Charge Shake", false);
    if (npc.StateFrame > 0)
    {
        npc.Velocity.X = sprite.FlipX ? -kWrapSpeed : kWrapSpeed;
        // The steering grows with the distance to the target's row and is full from 40 units. With
        // the target 30 below, push is -0.3 and a Friction of 0.8 adds 0.375 to the downward
        // speed; at 80 below, push is held at -0.4 and 0.5 is added.
        const float f = d.Y / -100.0f;
        const float push = f > 0.4f ? 0.4f : (f < -0.4f ? -0.4f : f);
        if (npc.Friction != 0.0f)
            npc.Velocity.Y -= push / npc.Friction;
    }
    if (WrapAcross(npc, kWrapOffScreen))
        ++npc.StateFrame;
    if (npc.StateFrame > 2 && PassedStart(npc))
    {
        npc.State = kStateWalk;
        npc.StateFrame = 0;
    }
}

// The room darkens only when the animation is over, so a boss taken out of this state earlier
// leaves the light as it was.
void Darkness(Entity_NPC& npc)
{
    ++npc.StateFrame;
    npc.GetSprite().Play("Darkness", false);
    if (!npc.GetSprite().IsFinished(""))
        return;
    npc.State = kStateWalk;
    npc.StateFrame = 0;
    Feedback().Darken(1.0f, 180);
}

} // namespace

void AI_Type82(Entity_NPC& npc)
{
    // The first update only leaves the initial state; walking starts on the next one.
    if (npc.State == Entity_NPC::kStateInit)
    {
        npc.State = kStateWalk;
        return;
    }
    if (npc.Type == NpcChargingPartnerBoss)
        RunCharger(npc);
    else
        RunLobber(npc);
}

void AI_Type267(Entity_NPC& npc)
{
    npc.SetGridCollisionClass(EntityGridCollisionClass::WallsY);
    const Vector2 d = TargetPositionOf(npc) - npc.Position;
    if (npc.State == Entity_NPC::kStateInit)
    {
        npc.State = kStateWalk;
        npc.StateFrame = 0;
        return;
    }
    // Friction is set here, not multiplied, so it starts each update at 0.8 whatever the last one
    // left behind.
    npc.Friction = 0.8f;
    // The wrapping run has to leave the room by 100 units before it turns up on the other side;
    // clamping it would hold it at the wall.
    if (npc.State != kStateWrapCharge)
        npc.Position = ClampIntoRoom(npc.Position, npc.Size);
    if (npc.State == kStateWalk)
        DarkenerWalk(npc, d);
    else if (npc.State == kStateRing)
        Ring(npc);
    else if (npc.State == kStateBeam)
        BeamDown(npc);
    else if (npc.State == kStateWrapCharge)
        WrapCharge(npc, d);
    else if (npc.State == kStateDarkness)
        Darkness(npc);
    KeepBelowArenaTop(npc);
}

namespace {

[[maybe_unused]] const bool kRegistered = NpcRoutineTable::Register(NpcLobbingPartnerBoss, &AI_Type82) &&
                                          NpcRoutineTable::Register(NpcChargingPartnerBoss, &AI_Type82) &&
                                          NpcRoutineTable::Register(NpcDarkeningChargerBoss, &AI_Type267);

} // namespace
