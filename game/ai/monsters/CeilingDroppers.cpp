// Ceiling droppers and the darting blob. A dropper waits unseen above the player, its shadow
// growing under them, lands, lies stunned and leaps up out of reach again; one that lands on the
// player carries them back to the floor's first room. The big one sends shock waves out when it
// lands and throws spiders when it dies. The blob darts about leaving splats.
#include <algorithm>

#include "Math/Random.h"
#include "ai/CharacterHelpers.h"
#include "ai/monsters/MonsterRoutines.h"
#include "animation/ColorMod.h"
#include "core/Run.h"
#include "core/ids/DropperFamilyIds.h"
#include "core/ids/EffectIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/MonsterIds.h"
#include "core/ids/SoundIds.h"
#include "entity/Entity_NPC.h"
#include "entity/FloorActionServices.h"
#include "entity/FloorServices.h"
#include "entity/NpcRoutineTable.h"
#include "entity/RoomServices.h"
#include "player/Entity_Player.h"

using ZIRK::Math::Vector2;
using namespace CharacterHelpers;

namespace {

constexpr int32_t kStateStunned = 3;
constexpr int32_t kStateFalling = 4;
constexpr int32_t kStateLeaping = 6;
constexpr int32_t kStateLanding = 7;
// The collision handling puts a dropper that lands on something into this state.
constexpr int32_t kStateGrabbing = 16;
constexpr int32_t kStateIdle = 3;
constexpr int32_t kStateDarting = 4;
// The shadow's full size and the frames it takes to grow to it.
constexpr float kFullShadow = 0.43333334f;
constexpr float kFallFrames = 90.0f;
// Following stops at frame 78 and the landing starts at frame 90, so for twelve frames the spot is
// fixed and the player can step off it. Keep this below kLandFrame, or that gap is gone.
constexpr int32_t kFollowFrames = 78;
constexpr int32_t kLandFrame = 90;
constexpr int32_t kStunFrames = 50;
// Statuses that run below this many frames are topped up while the dropper is out of reach.
constexpr int32_t kStatusTopUp = 3;
constexpr uint32_t kHitExplosion = 0x4;
constexpr uint32_t kFirstDelayFrames = 150;
// A grab counts only when a player of the main kind was caught.
constexpr int32_t kCaughtPlayerMain = 0;
constexpr int32_t kLeaveDoorNone = -1;
constexpr int32_t kTransitionDirectionNone = -1;
constexpr int32_t kTransitionTeleport = 1;

void SoundAtChampionPitch(const Entity_NPC& npc, int32_t id, float volume, int32_t delay)
{
    Run::PlaySound(id, volume, delay, false, ChampionPitch(npc));
}

bool HasAnimation(const Entity_NPC& npc)
{
    return npc.GetSprite().MainAnimation.Data != nullptr;
}

// Hidden above: the first frame of the fall held still.
void HideAbove(Entity_NPC& npc)
{
    npc.GetSprite().SetFrame("JumpDown", 0.0f);
}

// The shock waves of the big dropper never hurt a dropper.
void IgnoreOwnShockWaves(Entity_NPC& npc)
{
    if (!(npc.GetFrameDamage() > 0.0f))
        return;
    const auto& hits = npc.GetPendingDamage();
    for (size_t i = 0; i < hits.size(); ++i)
    {
        // Both tests count: a hit from the big dropper without the explosion flag, or an explosion
        // from another source, still hurts. The entry is set to zero, not removed, so the loop's
        // indices stay good.
        if ((hits[i].Flags & kHitExplosion) != 0 && hits[i].Source.Type == NpcBigCeilingDropper)
            npc.SetPendingDamageAmount(i, 0.0f);
    }
}

// Out of reach, its statuses do not run out.
void HoldStatuses(Entity_NPC& npc)
{
    // Each status is topped up only if its flag is already set, so this never starts one.
    const EntityRef self = EntityRef::FromEntity(&npc);
    if (npc.HasEntityFlags(EntityFlag::Charmed) && npc.GetCharmedCountdown() < kStatusTopUp)
        npc.AddCharmed(1);
    if (npc.HasEntityFlags(EntityFlag::Confused) && npc.GetStatusCountdown(EntityFlag::Confused) < kStatusTopUp)
        npc.AddConfusion(self, 1, false);
    if (npc.HasEntityFlags(EntityFlag::Feared) && npc.GetStatusCountdown(EntityFlag::Feared) < kStatusTopUp)
        npc.AddFear(self, 1);
    if (npc.HasEntityFlags(EntityFlag::Shrunk) && npc.GetStatusCountdown(EntityFlag::Shrunk) < kStatusTopUp)
        npc.AddShrink(self, 1);
}

void Falls(Entity_NPC& npc)
{
    // The shadow grows in step with StateFrame: at frame 45 it is 45 / 90 of the full size, about
    // 0.217.
    npc.ShadowSize = std::min(static_cast<float>(npc.StateFrame) / kFallFrames * kFullShadow, kFullShadow);
    if (npc.StateFrame < kFollowFrames)
    {
        if (!IsDisabled(npc))
        {
            npc.Position = TargetPositionOf(npc) + Vector2(0.0f, 1.0f);
        }
        else
        {
            // A disabled dropper creeps toward its target by at most one unit a frame. The last
            // bit is taken whole, so it neither overshoots nor normalises a zero vector.
            const Vector2 way = npc.CalcTargetPosition(0.0f) - npc.Position;
            if (way.LengthSquared() > 1.0f)
                npc.Position += way.Normalized();
            else
                npc.Position += way;
        }
    }
    if (npc.StateFrame >= kLandFrame)
    {
        SoundAtChampionPitch(npc, SoundGroundRumble, 1.0f, 2);
        npc.State = kStateLanding;
        npc.StateFrame = 0;
        // HideAbove held this animation on its first frame. Lands depends on it running, since its
        // events and its end drive the rest of the landing.
        StartAnimation(npc, "JumpDown");
    }
}

void SendShockWaves(Entity_NPC& npc)
{
    // Three or four waves, spread evenly: three stand at 0, 120 and 240 degrees, four at 0, 90,
    // 180 and 270. A wave that fails to spawn leaves a gap, as the angle comes from k.
    const int32_t n = 3 + static_cast<int32_t>(Random() & 1);
    for (int32_t k = 0; k < n; ++k)
    {
        Entity* wave = Spawn(EntEffect, EffectCrackLine, npc.Position, Vector2(), &npc);
        if (wave == nullptr)
            continue;
        wave->SetParent(&npc);
        wave->SetRotation(static_cast<float>(k) * 360.0f / static_cast<float>(n));
    }
}

void Lands(Entity_NPC& npc)
{
    if (!HasAnimation(npc))
        return;
    ANM2& sprite = npc.GetSprite();
    if (sprite.IsEventTriggered("Land"))
    {
        SoundAtChampionPitch(npc, SoundSummonCall, 1.0f, 2);
        if (npc.Type == NpcBigCeilingDropper)
            SendShockWaves(npc);
    }
    // The sound and the waves belong to the frame of the event, while this holds from the event
    // on. Until then the class is still None from SetUpDropper, LeapsUp or Grabs, so nothing
    // collides with the dropper in the air.
    if (sprite.WasEventTriggered("Land"))
        npc.SetEntityCollisionClass(EntityCollisionClass::All);
    if (sprite.IsFinished(""))
    {
        npc.State = kStateStunned;
        npc.StateFrame = 0;
        sprite.Play("Stunned", false);
    }
}

void LeapsUp(Entity_NPC& npc)
{
    ANM2& sprite = npc.GetSprite();
    if (sprite.WasEventTriggered("Jump"))
    {
        npc.SetEntityCollisionClass(EntityCollisionClass::None);
        // Loses three tenths a frame once the jump event has come: 0.433 becomes about 0.303, then
        // 0.212. Falls sets the size afresh when the next fall starts.
        npc.ShadowSize *= 0.7f;
    }
    if (sprite.IsFinished(""))
    {
        npc.State = kStateFalling;
        // Counting starts at 0, without the random delay of the first fall, so the next landing
        // begins 90 frames later.
        npc.StateFrame = 0;
        HideAbove(npc);
    }
}

// The caught player is let go in the floor's first room.
void ReturnCaughtPlayer()
{
    // Controls, collision and the teleport timer are put back before the room change begins, which
    // goes ahead even when no player is found.
    if (auto* player = Entity_Player::From(Run::Player(0)))
    {
        player->ControlsEnabled = true;
        player->SetEntityCollisionClass(EntityCollisionClass::All);
        player->TeleportTimer = 0;
    }
    Floor().SetLeaveDoor(kLeaveDoorNone);
    FloorActions().StartRoomTransition(Floor().StartingRoomIndex(), kTransitionDirectionNone, kTransitionTeleport);
}

void Grabs(Entity_NPC& npc)
{
    // Repeated on every frame of the grab, so damage taken meanwhile leaves no mark. Invincibility
    // is lifted when the animation ends.
    npc.HitPoints = npc.MaxHitPoints;
    npc.SetInvincible(true);
    npc.GetSprite().Play("Grab", false);
    if (!npc.GetSprite().IsFinished(""))
        return;
    npc.SetInvincible(false);
    if (npc.I1 == EntPlayer && npc.I2 == kCaughtPlayerMain)
        ReturnCaughtPlayer();
    npc.SetEntityCollisionClass(EntityCollisionClass::None);
    npc.ShadowSize *= 0.7f;
    // Whatever was caught, the dropper goes straight back above; no stunned phase follows a grab.
    npc.State = kStateFalling;
    npc.StateFrame = 0;
    HideAbove(npc);
}

void ThrowSpiders(Entity_NPC& npc)
{
    const int32_t n = 2 + static_cast<int32_t>(Random() & 1);
    for (int32_t i = 0; i < n; ++i)
    {
        const Vector2 spot = ActiveRoom().FreePickupSpawnPosition(npc.Position, RandomFloat() * 80.0f, false);
        Entity_NPC::ThrowSpider(npc.Position, &npc, spot, false, -30.0f);
    }
}

void SetUpDropper(Entity_NPC& npc)
{
    npc.State = kStateFalling;
    // Grid collision stays off from here on; landing and leaping change only the entity class.
    npc.SetGridCollisionClass(EntityGridCollisionClass::None);
    npc.SetEntityCollisionClass(EntityCollisionClass::None);
    // A negative start delays the first landing: StateFrame counts up from between -149 and 0, so
    // the landing comes 90 to 239 frames after setup. The cast comes before the minus because
    // negating the unsigned remainder would wrap round to a huge value.
    npc.StateFrame = -static_cast<int32_t>(Random() % kFirstDelayFrames);
    HideAbove(npc);
    npc.ClearEntityFlags(EntityFlag::Appearing);
    npc.AddEntityFlags(EntityFlag::NoKillNotify);
    npc.ShadowSize = 0.0f;
    SoundAtChampionPitch(npc, SoundFallingWhistle, 1.0f, 10);
    Run::ShakeScreen(10);
}

// The darting blob ------------------------------------------------------------------------------

void Dart(Entity_NPC& npc)
{
    npc.State = kStateDarting;
    // Between 5 and 10 before doubling. The fast blob always doubles it, the orange one only while
    // it flees.
    float speed = 5.0f + 5.0f * RandomFloat();
    Vector2 direction;
    if (IsFearedOrShrunk(npc))
    {
        direction = UnitOrZero(npc.Position - TargetPositionOf(npc));
        if (npc.Variant == DartingBlobFast || npc.Variant == DartingBlobOrange)
            speed *= 2.0f;
    }
    else
    {
        direction = RandomVector();
        if (npc.Variant == DartingBlobFast)
            speed *= 2.0f;
    }
    npc.AddVelocity(direction * speed);
}

void LeaveColouredSplat(Entity_NPC& npc)
{
    if (Random() % 10 != 0)
        return;
    if (Entity* splat = npc.MakeSplat(0.2f + 0.5f * RandomFloat()))
        splat->SetColor(npc.SplatColor, -1, 255, false, true);
}

} // namespace

// One state handler runs per call, so a change of state is acted on in the next frame. The usual
// round is falling, landing, stunned, leaping and falling again; a grab cuts in from the collision
// handling and leads back to falling.
void AI_Type213(Entity_NPC& npc)
{
    if (npc.State == Entity_NPC::kStateInit)
    {
        SetUpDropper(npc);
        return;
    }
    IgnoreOwnShockWaves(npc);
    npc.Friction *= 0.6f;
    ++npc.StateFrame;
    if (npc.State == kStateFalling || npc.State == kStateLeaping || npc.State == kStateLanding)
        HoldStatuses(npc);
    if (npc.State == kStateFalling)
        Falls(npc);
    else if (npc.State == kStateLanding)
        Lands(npc);
    else if (npc.State == kStateStunned && npc.StateFrame > kStunFrames)
    {
        npc.State = kStateLeaping;
        npc.StateFrame = 0;
        npc.GetSprite().Play("JumpUp", false);
    }
    else if (npc.State == kStateLeaping)
        LeapsUp(npc);
    else if (npc.State == kStateGrabbing)
        Grabs(npc);
    // Tested outside the chain, so the big dropper throws its spiders whichever of the states
    // above it dies in.
    if (npc.IsDead() && npc.Type == NpcBigCeilingDropper)
        ThrowSpiders(npc);
}

void AI_Type217(Entity_NPC& npc)
{
    if (npc.State == Entity_NPC::kStateInit)
    {
        npc.State = kStateIdle;
        const bool orange = npc.Variant == DartingBlobOrange;
        npc.SplatColor = orange ? ColorMod(0.0f, 0.0f, 0.0f, 1.0f, 0.6f, 0.4f, 0.0f)
                                : ColorMod(0.0f, 0.0f, 0.0f, 1.0f, 0.25490198f, 0.16078432f, 0.13725491f);
        return;
    }
    if (npc.State == kStateIdle)
    {
        npc.GetSprite().Play("Idle", false);
        // At one chance in ten per frame the blob rests about ten frames on average. A dart that
        // starts here still gets the idle friction below once.
        if (Random() % 10 == 0)
            Dart(npc);
        npc.Friction *= 0.8f;
    }
    else if (npc.State == kStateDarting)
    {
        npc.GetSprite().Play("Move", false);
        npc.Friction *= 0.95f;
        if (npc.Velocity.LengthSquared() < 1.0f)
            npc.State = kStateIdle;
    }
    npc.GetSprite().FlipX = npc.Velocity.X < 0.0f;
    LeaveColouredSplat(npc);
    if (npc.GetFrameDamage() > 0.0f && (Random() & 1) == 0)
        SoundAtChampionPitch(npc, SoundBlobSquish, 0.8f, 15);
}

namespace {

// Registration is a side effect of initialising this constant.
[[maybe_unused]] const bool kRegistered = NpcRoutineTable::Register(NpcCeilingDropper, &AI_Type213) &&
                                          NpcRoutineTable::Register(NpcBigCeilingDropper, &AI_Type213) &&
                                          NpcRoutineTable::Register(NpcDartingBlob, &AI_Type217);

} // namespace
