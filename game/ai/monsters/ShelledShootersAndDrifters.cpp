// Walkers whose head, drawn on the overlay track, aims and shoots volleys (the first hides in a
// shell that soaks up hits and rattles under a heavy one), and bouncers that drift diagonally
// about the room: the plain one cannot be hurt and goes once the room is otherwise clear, the
// bursting one throws a ring of shots when it dies.
#include <algorithm>
#include <cmath>

#include "Math/Random.h"
#include "ai/CharacterHelpers.h"
#include "ai/monsters/MonsterRoutines.h"
#include "animation/ColorMod.h"
#include "core/ids/EffectIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/MonsterIds.h"
#include "core/ids/SoundIds.h"
#include "entity/Entity_NPC.h"
#include "entity/NpcRoutineTable.h"
#include "entity/RoomServices.h"

using ZIRK::Math::Vector2;
using namespace CharacterHelpers;

namespace {

constexpr int32_t kStateWalk = 4;
constexpr int32_t kStateAim = 8;
constexpr int32_t kStateBluff = 9;
// Hits with this flag pierce the shell; hits with the second are soaked without counting.
constexpr uint32_t kPiercesShellFlag = 0x8000;
constexpr uint32_t kUncountedHitFlag = 0x400000;
// Limits how long soaked hits can delay the next volley; Walk takes one off every seven frames, so
// 10 lasts about 70 frames.
constexpr int32_t kHoldOffCap = 10;
// A soaked sum above this rattles the head.
constexpr float kRattlingHit = 20.0f;
constexpr int32_t kShotCooldown = 10;
constexpr int32_t kShotDelay = 25;
constexpr int32_t kModeTriple = 2;
constexpr int32_t kModeFan = 5;
// A volley is armed within this distance but then carried on within the much longer one below, so
// a player who backs away does not stop it.
constexpr float kArmReach = 240.0f;
constexpr float kFireReach = 1000.0f;
constexpr int32_t kShotSoundFrame = 6;
// Sprite units to world units.
constexpr float kSpriteUnit = 0.65f;

constexpr float kDrifterPush = 0.45f;
// The drifter goes once the doors have held no longer than this.
constexpr int32_t kDrifterLeaveFrames = 8;
constexpr int32_t kDrifterRingCount = 6;
constexpr float kDrifterRingSpeed = 7.0f;

bool IsShelled(const Entity_NPC& npc)
{
    return npc.Type == NpcShelledHeadShooter;
}

// Without a target the NPC's own position is returned, so callers need no null check and simply
// aim or path to where it stands.
Vector2 PlayerTargetPosition(Entity_NPC& npc)
{
    const Entity* target = npc.GetPlayerTarget();
    return target != nullptr ? target->Position : npc.Position;
}

Entity_NPC::ShotSettings HeadShot(int32_t mode)
{
    Entity_NPC::ShotSettings shot;
    shot.Cooldown = kShotCooldown;
    shot.Delay = kShotDelay;
    shot.LeadTarget = false;
    shot.Mode = mode;
    return shot;
}

// While aiming the head is open to hits between its "Destructible" and "Invincible" marks.
bool ShellOpen(const Entity_NPC& npc)
{
    // These ask whether a mark has gone by in the current animation, not whether it falls on this
    // frame, so the head stays open for the whole stretch between them.
    const Animation& head = npc.GetSprite().OverlayAnimation;
    return head.WasEventTriggered("Destructible") && !head.WasEventTriggered("Invincible");
}

// Zeroes the pending hits that do not pierce the shell, before they take effect. In the walk state
// the soaked damage also lengthens the hold-off that StateFrame holds there, which delays the next
// volley.
void SoakHits(Entity_NPC& npc)
{
    // Read before the loop zeroes the records, because the hold-off is worked out from the damage
    // as it arrived.
    const float whole = npc.GetFrameDamage();
    float counted = 0.0f;
    const size_t count = npc.GetPendingDamageCount();
    for (size_t k = 0; k < count; ++k)
    {
        const Entity::DamageRecord& hit = npc.GetPendingDamage()[k];
        if ((hit.Flags & kPiercesShellFlag) != 0)
            continue;
        if ((hit.Flags & kUncountedHitFlag) == 0)
            counted += hit.Amount;
        npc.SetPendingDamageAmount(k, 0.0f);
    }
    if (npc.State != kStateWalk || counted <= 0.0f)
        return;
    // Rounds to a whole number, then halves downwards: 5 damage adds 2 to the hold-off, and 25
    // would add 12 but is capped so that the sum stays at 10.
    const int32_t half = static_cast<int32_t>(std::trunc(whole + 0.5f)) / 2;
    npc.StateFrame = std::min(npc.StateFrame + half, kHoldOffCap);
    // Walk does not touch the overlay while the hold-off lasts, so the rattle is not replaced by
    // "Idle" at once.
    if (counted > kRattlingHit)
        npc.GetSprite().PlayOverlay("Bombed", false);
}

// Arms a volley now and then once the hold-off has run out; true when one is armed.
bool TryArmVolley(Entity_NPC& npc)
{
    ANM2& sprite = npc.GetSprite();
    sprite.PlayOverlay("Idle", false);
    // In the bluff state Aim plays the shooting animation without firing, so a disabled head still
    // seems to try.
    if (IsDisabled(npc) && Random() % 50 == 0)
    {
        npc.State = kStateBluff;
        npc.StateFrame = 0;
    }
    // Tried on about one frame in three. Both kinds arm with the triple mode; Aim switches the
    // unshelled one to the fan.
    if (Random() % 3 != 0 || !npc.FireProjectilesAtTarget(HeadShot(kModeTriple), kArmReach))
        return false;
    npc.State = kStateAim;
    npc.StateFrame = 0;
    return true;
}

// Chases or evades the player and looks for a chance to shoot. In this state StateFrame is the
// hold-off, not a frame counter. The shelled kind is not targetable here; Aim lifts that when the
// head comes out.
void Walk(Entity_NPC& npc)
{
    if (IsShelled(npc))
        npc.AddEntityFlags(EntityFlag::NotTargetable);
    if (!IsFearedOrShrunk(npc))
    {
        npc.Pathfinder.FindGridPath(PlayerTargetPosition(npc), 0.5f, 300, true);
    }
    else
    {
        npc.Pathfinder.EvadeTarget(PlayerTargetPosition(npc));
        if (npc.Pathfinder.GetEvadeMovementCountdown() > 0)
            npc.Friction *= 0.8f;
    }
    // TryArmVolley is called only once the hold-off has run out. After arming, the countdown is
    // skipped because StateFrame now belongs to the aim.
    const bool armed = npc.StateFrame <= 0 && TryArmVolley(npc);
    if (!armed && npc.IsFrame(7, npc.Index) && npc.StateFrame > 0)
        npc.StateFrame -= 1;
    npc.Friction *= 0.8f;
}

void Puff(Entity_NPC& npc)
{
    npc.PlaySound(SoundChampionShot, 1.0f, 2, false, ChampionPitch(npc));
    const AnmFrame* null = npc.GetSprite().OverlayAnimation.GetNullFrame("PoofPos");
    // The null is given in sprite units, so an X of 13 becomes 20 in the world. Without that null
    // the puff appears at the NPC's own position.
    const Vector2 at =
        npc.Position + (null != nullptr ? Vector2(null->XPosition, null->YPosition) / kSpriteUnit : Vector2());
    Entity* puff = ActiveRoom().Spawn(EntEffect, EffectBloodBurst, at, Vector2(), nullptr, BloodBurstTiny, Random());
    if (puff == nullptr)
        return;
    puff->GetSprite().Scale = Vector2(0.75f, 0.75f);
    puff->GetSprite().Offset = Vector2(0.0f, -6.0f);
    puff->DepthOffset = 100.0f;
}

// Runs both the real shot and the bluff. They share the animation, sound and puff, and differ in
// that the bluff skips the call that fires.
void Aim(Entity_NPC& npc)
{
    // Compared before the counter is stepped, so the sound comes on the seventh frame of the aim.
    if (npc.StateFrame == kShotSoundFrame)
        npc.PlaySound(SoundHiddenShot, 1.0f, 2, false, ChampionPitch(npc));
    npc.StateFrame += 1;
    if (IsShelled(npc))
        npc.ClearEntityFlags(EntityFlag::NotTargetable);
    ANM2& sprite = npc.GetSprite();
    sprite.PlayOverlay("Shoot", false);
    sprite.FlipX = PlayerTargetPosition(npc).X < npc.Position.X;
    if (npc.State == kStateAim)
        npc.FireProjectilesAtTarget(HeadShot(IsShelled(npc) ? kModeTriple : kModeFan), kFireReach);
    if (sprite.OverlayAnimation.IsEventTriggered("Poof"))
        Puff(npc);
    if (sprite.IsOverlayFinished("Shoot"))
    {
        npc.State = kStateWalk;
        // Walk reads the same field as the hold-off; left as it is, the frames counted here would
        // delay the next volley.
        npc.StateFrame = 0;
        sprite.PlayOverlay("Idle", false);
    }
    npc.Friction *= 0.5f;
}

bool StaysInClearedRoom(const Entity_NPC& npc)
{
    return npc.Type == NpcBouncingDrifter && npc.Variant == BouncingDrifterLasting;
}

// With no other enemy left (and the plates' doors about to open) the drifter goes.
void LeaveClearedRoom(Entity_NPC& npc)
{
    // The test for the death state keeps the sound and the changes below from being repeated on
    // later frames.
    if (npc.GetAliveEnemyCount() > 0 || npc.State == Entity_NPC::kStateDeath || StaysInClearedRoom(npc))
        return;
    // In a room with trigger plates an empty room is not enough: the drifter stays while the doors
    // have been held for more than eight frames.
    if (RoomHasTriggerPlates() && RoomDoorsHeldFrames() > kDrifterLeaveFrames)
        return;
    npc.State = Entity_NPC::kStateDeath;
    npc.StateFrame = 0;
    npc.PlaySound(SoundDevilCollect, 1.0f, 60, false, ChampionPitch(npc));
    npc.SetEntityCollisionClass(EntityCollisionClass::None);
}

void BurstIntoRing(Entity_NPC& npc)
{
    Entity_NPC::ProjectileParams params;
    // Maps a 32-bit random number onto -180 to 180 degrees: 2147483648 is half the range and gives
    // 0. The ring is thus turned differently each time.
    params.CircleAngle = static_cast<float>(Random()) / 4294967296.0f * 360.0f - 180.0f;
    // For this pattern the vector is not a direction: X carries the speed and Y the number of
    // shots.
    npc.FireProjectiles(npc.Position, Vector2(kDrifterRingSpeed, static_cast<float>(kDrifterRingCount)), 9, params);
}

} // namespace

void AI_Type204(Entity_NPC& npc)
{
    if (npc.State == Entity_NPC::kStateInit)
    {
        npc.State = kStateWalk;
        npc.StateFrame = 0;
        // Invincibility covers just the set-up frame. Later calls clear it, and from then on the
        // shell works by zeroing hits in SoakHits.
        if (IsShelled(npc))
            npc.SetInvincible(true);
        return;
    }
    npc.SetInvincible(false);
    ANM2& sprite = npc.GetSprite();
    // Covers a head whose overlay has not been started yet, so the code below has an animation to
    // ask.
    if (sprite.OverlayAnimation.Data == nullptr)
        sprite.PlayOverlay("Idle", false);
    npc.AnimWalkFrame("WalkHori", "WalkVert", 0.1f);
    // Hits are soaked before the state step, so Walk already sees the longer hold-off and cannot
    // arm a volley on the frame of the hit. An aiming head whose shell is open is left to take its
    // damage.
    if (IsShelled(npc) && npc.GetFrameDamage() > 0.0f &&
        (npc.State == kStateWalk || (npc.State == kStateAim && !ShellOpen(npc))))
        SoakHits(npc);
    if (npc.State == kStateWalk)
        Walk(npc);
    else if (npc.State == kStateAim || npc.State == kStateBluff)
        Aim(npc);
}

void AI_Type212(Entity_NPC& npc)
{
    if (npc.State == Entity_NPC::kStateInit)
    {
        npc.State = kStateWalk;
        npc.SetGridCollisionClass(EntityGridCollisionClass::Walls);
        if (npc.Type == NpcBouncingDrifter && npc.Variant == 0)
        {
            npc.AddEntityFlags(EntityFlag::StatusImmune);
            npc.SetInvincible(true);
        }
        // Picks a random heading with a speed of 1; DriftDiagonally takes over on the following
        // frames.
        const float a = static_cast<float>(Random()) / 4294967296.0f * 6.2831855f;
        npc.Velocity = Vector2(std::cos(a), std::sin(a));
        if (npc.Type == NpcBouncingDrifter)
            npc.SplatColor = ColorMod(0.15f, 0.0f, 0.0f, 1.0f, 0.1f, 0.1f, 0.1f);
        return;
    }
    npc.Friction *= 0.9f;
    if (npc.State == kStateWalk)
        npc.GetSprite().Play("Idle", false);
    LeaveClearedRoom(npc);
    if (npc.HasEntityFlags(EntityFlag::Confused))
        npc.Pathfinder.MoveRandomly(false);
    else
        DriftDiagonally(npc, kDrifterPush);
    // LeaveClearedRoom runs earlier in the same call, so a bursting drifter that leaves because
    // the room is clear throws its ring too, not just one that was killed.
    if (npc.Type == NpcBurstingDrifter && (npc.IsDead() || npc.State == Entity_NPC::kStateDeath))
        BurstIntoRing(npc);
}

namespace {

[[maybe_unused]] const bool kRegistered = NpcRoutineTable::Register(NpcShelledHeadShooter, &AI_Type204) &&
                                          NpcRoutineTable::Register(NpcFanHeadShooter, &AI_Type204) &&
                                          NpcRoutineTable::Register(NpcBouncingDrifter, &AI_Type212) &&
                                          NpcRoutineTable::Register(NpcBurstingDrifter, &AI_Type212);

} // namespace
