// Invulnerable heads held on one cell: one shoots at the player, one fires a laser on the
// room's rhythm, two pull players, tears and shots towards themselves. Pressed plates shut them
// all for good; the shooter also closes once the fight is over.
#include <algorithm>

#include "System/Log.h"
#include "ai/CharacterHelpers.h"
#include "ai/monsters/MonsterRoutines.h"
#include "core/Run.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/MonsterIds.h"
#include "core/ids/SoundIds.h"
#include "core/ids/WeaponIds.h"
#include "entity/Entity_NPC.h"
#include "entity/EntityList.h"
#include "entity/NpcRoutineTable.h"
#include "entity/RoomServices.h"
#include "weapons/Entity_Laser.h"

using ZIRK::Math::Vector2;
using namespace CharacterHelpers;

namespace {

constexpr int32_t kStateActive = 3;
constexpr int32_t kStateFiring = 8;
// No step leads out of this state again; SetUp, which sets the active state, runs from the initial
// state alone.
constexpr int32_t kStateShut = 16;
constexpr uint64_t kHeadFlags = 0x40000001;
constexpr int32_t kBeamEvery = 90;
// Room frame 0 is a multiple of 90 too. This bound excludes it, so the first switch to firing
// comes at frame 90, then 180, 270 and so on.
constexpr int32_t kBeamFirstAfter = 30;
constexpr int32_t kPulseCycle = 240;
constexpr int32_t kPulseOffAt = 150;
constexpr float kPullReach = 300.0f;
// Sprite units to world units.
constexpr float kSpriteUnit = 0.65f;

// Both tables must keep the order behind the angle in FireBeam, facing * 90 - 180: 0 gives -180
// (left), 1 gives -90 (up), 2 gives 0 (right) and 3 gives 90 (down).
const char* const kIdle[LaserHeadFacingCount] = {"IdleLeft", "IdleUp", "IdleRight", "IdleDown"};
const char* const kFire[LaserHeadFacingCount] = {"ShootLeft", "ShootUp", "ShootRight", "ShootDown"};

bool PlatesPressed()
{
    return ActiveRoom().RoomPressurePlatesTriggered();
}

// A laser head of an unknown direction fires left.
int32_t Facing(const Entity_NPC& npc)
{
    // The cast turns a negative subtype into a huge number, so one comparison covers both ends of
    // the range.
    return static_cast<uint32_t>(npc.SubType) < LaserHeadFacingCount ? npc.SubType : 0;
}

void SetUp(Entity_NPC& npc)
{
    npc.Pathfinder.UpdateGridIndex();
    // The head's home, to which AI_BloodBeamHead steers it back. It depends on the grid index,
    // which therefore has to be refreshed first.
    npc.TargetPosition = CellCentre(npc.Pathfinder.GetGridIndex(), npc.Position);
    npc.AddEntityFlags(kHeadFlags);
    npc.SetInvincible(true);
    npc.State = kStateActive;
    // The pulsing head is left out because PulseIsOn starts its animations at the beginning of a
    // cycle.
    if (npc.Type == NpcSuctionHead)
    {
        npc.GetSprite().Play("Effect", false);
        npc.GetSprite().PlayOverlay("Sucking", false);
    }
    if (npc.Type == NpcLaserHead && static_cast<uint32_t>(npc.SubType) >= LaserHeadFacingCount)
        Log(LOG_ASSERT, "BloodBeam Head can only have 0-3 subtypes!\n");
    npc.SplatColor = ColorMod();
    npc.SplatColor.SetColorize(1.0f, 1.0f, 1.0f, 1.0f);
}

// Plays the closing animation; entering a room already shut shows it closed at once.
void Close(Entity_NPC& npc, const char* name, bool settingUp)
{
    ANM2& sprite = npc.GetSprite();
    // PulseIsOn takes a playing overlay as the sign that the head pulls, so removing it stops the
    // pull at once instead of when the closing animation ends.
    sprite.RemoveOverlay();
    sprite.Play(name, false);
    if (!settingUp)
        return;
    npc.ClearEntityFlags(EntityFlag::Appearing);
    sprite.SetLastFrame();
}

void ShutDown(Entity_NPC& npc, const char* name, bool settingUp)
{
    if (npc.State == kStateShut)
        return;
    npc.State = kStateShut;
    Close(npc, name, settingUp);
}

// The cycle runs on StateFrame modulo 240. At 0 the head begins to open; once TurnOn has finished,
// the overlay starts and with it the pull; at 150 it closes and rests for the remaining 90 frames.
// A StateFrame of 390 is 150 again, so it closes then too.
bool PulseIsOn(Entity_NPC& npc, bool settingUp)
{
    ANM2& sprite = npc.GetSprite();
    const int32_t t = npc.StateFrame % kPulseCycle;
    const bool plates = PlatesPressed();
    if (t == 0 && !plates)
        sprite.Play("TurnOn", false);
    if (npc.State != kStateShut && (t == kPulseOffAt || plates))
    {
        // Plates end the cycle by changing the state. The ordinary close at 150 leaves the state
        // alone, so the head opens again at the next 0.
        if (plates)
            npc.State = kStateShut;
        Close(npc, "TurnOff", settingUp);
    }
    if (sprite.IsFinished("TurnOn"))
    {
        sprite.Play("Effect", false);
        sprite.PlayOverlay("Sucking", false);
    }
    return sprite.IsOverlayPlaying("Sucking");
}

// More than a query: it also closes the head when its condition fails, so it has to run on each
// update, the one that sets up included.
bool IsOn(Entity_NPC& npc, bool settingUp)
{
    switch (npc.Type)
    {
    case NpcSuctionHead:
        if (PlatesPressed() && npc.State != kStateShut)
        {
            npc.State = kStateShut;
            Close(npc, "TurnOff", settingUp);
        }
        return !PlatesPressed();
    case NpcPulsingSuctionHead:
        return PulseIsOn(npc, settingUp);
    case NpcLaserHead:
        if (PlatesPressed())
            ShutDown(npc, "CloseEyes", settingUp);
        return !PlatesPressed();
    default:
        // Checked before the enemy count, so a shooter that has closed stays closed even if
        // enemies appear later.
        if (npc.State == kStateShut)
            return false;
        if (PlatesPressed() || (npc.GetAliveEnemyCount() == 0 && RoomDoorsHeldFrames() <= 0))
        {
            ShutDown(npc, "CloseEyes", settingUp);
            return false;
        }
        return true;
    }
}

void FireBeam(Entity_NPC& npc)
{
    ANM2& sprite = npc.GetSprite();
    const int32_t facing = Facing(npc);
    const AnmFrame* muzzle = sprite.GetCurrentNullFrame("LaserPos");
    // A muzzle at 13 sprite units lies 13 / 0.65 = 20 world units from the head. Without that
    // frame the beam starts at the head's own position.
    const Vector2 offset = muzzle != nullptr ? Vector2(muzzle->XPosition, muzzle->YPosition) / kSpriteUnit : Vector2();
    Entity_Laser* laser =
        ShootAngle(LaserBeam, npc.Position, static_cast<float>(facing * 90 - 180), 15, offset, &npc);
    if (laser == nullptr)
        return;
    laser->DepthOffset = facing == LaserHeadUp ? -10.0f : 10.0f;
    laser->Update();
    // The target slot holds the beam, not a player. StepLaserHead stays in the firing state until
    // this slot is empty and the animation has finished.
    npc.SetTarget(laser);
}

// Returns false when the frame ends early.
bool StepLaserHead(Entity_NPC& npc)
{
    ANM2& sprite = npc.GetSprite();
    if (npc.State == kStateActive)
    {
        sprite.Play(kIdle[Facing(npc)], false);
        // The room's own frame count, not the head's, makes all laser heads in a room fire
        // together.
        const int32_t roomFrame = ActiveRoom().RoomFrameCount();
        if (roomFrame > kBeamFirstAfter && roomFrame % kBeamEvery == 0)
        {
            npc.State = kStateFiring;
            return false;
        }
    }
    else if (npc.State == kStateFiring)
    {
        sprite.Play(kFire[Facing(npc)], false);
        if (sprite.MainAnimation.Data != nullptr && sprite.IsEventTriggered("Shoot"))
            FireBeam(npc);
        if (sprite.IsFinished("") && npc.GetTarget() == nullptr)
        {
            npc.State = kStateActive;
            return false;
        }
    }
    return true;
}

Entity_NPC::ShotSettings HeadShot(const Entity_NPC& npc)
{
    Entity_NPC::ShotSettings shot;
    shot.Cooldown = 12;
    shot.Delay = 7;
    Entity_NPC::ProjectileParams& params = shot.Params;
    params.HeightModifier = 13.0f;
    params.FallingSpeedModifier = -4.0f;
    params.FallingAccelModifier = -0.05f;
    params.VelocityMulti = 1.07f;
    // The lobber replaces both falling values and slows the shot to 1.07 * 0.55 = 0.5885, but
    // keeps the height modifier and the timing set above.
    if (npc.Variant == ShootingHeadLobber)
    {
        params.FallingSpeedModifier = -30.5f;
        params.FallingAccelModifier = 0.92f;
        params.VelocityMulti = 1.07f * 0.55f;
        params.Scale = 1.6f;
        params.BulletFlags |= 0x2;
        params.Color.SetColorize(0.4f, 2.0f, 0.5f, 1.0f);
    }
    return shot;
}

void StepShooter(Entity_NPC& npc)
{
    ANM2& sprite = npc.GetSprite();
    if (npc.FireProjectilesAtTarget(HeadShot(npc), 240.0f))
    {
        if (sprite.SetAnimation("Shoot"))
        {
            sprite.MainAnimation.Restart();
            sprite.MainAnimation.Playing = true;
        }
        return;
    }
    if (ShotLeavesThisFrame(npc))
        npc.PlaySound(SoundRingShot, 1.0f, 2, false, 1.0f);
    if (sprite.IsFinished(""))
        sprite.Play("Idle", false);
}

bool IsPulled(const Entity& entity)
{
    // The friction test protects PullOne, which divides by it.
    return entity.Exists() && !entity.IsDead() && entity.Friction != 0.0f;
}

void PullOne(const Entity_NPC& npc, Entity& entity, float strength)
{
    const Vector2 d = npc.Position - entity.Position;
    // The pull fades evenly with distance: with strength 0.6 it is 0.6 at the head, 0.3 at 150
    // units and zero from 300 on, where the clamp keeps it from turning into a push.
    const float p = std::clamp((kPullReach - d.Length()) * strength / kPullReach, 0.0f, strength);
    entity.Velocity += UnitOrZero(d) * p / entity.Friction;
}

// The players live with the run, not in the room's list; the tears and shots do.
void Pull(const Entity_NPC& npc)
{
    for (int32_t i = 0; i < Run::NumPlayers(); ++i)
    {
        Entity* player = Run::Player(i);
        if (player != nullptr && player->Type == EntPlayer && IsPulled(*player))
            PullOne(npc, *player, 0.6f);
    }
    EntityList* list = ActiveRoom().RoomEntities();
    if (list == nullptr)
        return;
    for (Entity* entity : list->GetRoomList())
    {
        if (entity != nullptr && (entity->Type == EntTear || entity->Type == EntProjectile) && IsPulled(*entity))
            PullOne(npc, *entity, 0.9f);
    }
}

void Act(Entity_NPC& npc)
{
    if (npc.Type == NpcLaserHead)
        StepLaserHead(npc);
    else if (npc.Type == NpcShootingHead)
        StepShooter(npc);
    else
        Pull(npc);
}

} // namespace

void AI_BloodBeamHead(Entity_NPC& npc)
{
    // Read before SetUp changes the state; the rest of the call depends on it.
    const bool settingUp = npc.State == Entity_NPC::kStateInit;
    if (settingUp)
        SetUp(npc);
    MarkCell(npc.Pathfinder.GetGridIndex(), npc.IsDead() ? kCellStanding : kCellSolid);
    // Also runs in the setup call, so that Close can show the head shut at once when the plates
    // are already pressed.
    const bool on = IsOn(npc, settingUp);
    if (settingUp)
        return;
    // The velocity is the whole way home: a head moved 5 units to the right gets -5 along X.
    npc.Velocity = npc.TargetPosition - npc.Position;
    if (npc.IsDead())
        MarkLayoutSpawnSpent(npc);
    if (on)
        Act(npc);
    else if (npc.Type == NpcLaserHead && PlatesPressed())
        npc.GetSprite().Play("CloseEyes", false);
    // Has to advance while the head is off as well, or a pulsing head that closed at 150 would
    // never reach the start of its next cycle.
    ++npc.StateFrame;
}

namespace {

// Four types share one routine that branches on npc.Type. A further type registered here would be
// switched off like the shooter in IsOn, yet pull like the suction heads in Act.
[[maybe_unused]] const bool kRegistered = NpcRoutineTable::Register(NpcShootingHead, &AI_BloodBeamHead) &&
                                          NpcRoutineTable::Register(NpcLaserHead, &AI_BloodBeamHead) &&
                                          NpcRoutineTable::Register(NpcSuctionHead, &AI_BloodBeamHead) &&
                                          NpcRoutineTable::Register(NpcPulsingSuctionHead, &AI_BloodBeamHead);

} // namespace
