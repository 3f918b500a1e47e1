// Cell hoppers: they move only by hops from one cell centre to another toward the player,
// idling between hops. One also leaps onto the player, two shoot when they see it, the pale one
// may fire a pair of shots, and one of the pale ones lies dead until its parent raises it.
#include <cmath>

#include "Math/Random.h"
#include "ai/CharacterHelpers.h"
#include "ai/monsters/MonsterRoutines.h"
#include "animation/ColorMod.h"
#include "core/Run.h"
#include "core/ids/EffectIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/MonsterIds.h"
#include "core/ids/SoundIds.h"
#include "entity/Entity_NPC.h"
#include "entity/NpcRoutineTable.h"
#include "roomgrid/RoomGrid.h"

using ZIRK::Math::Vector2;
using namespace CharacterHelpers;

namespace {

constexpr int32_t kStateRevive = 2;
constexpr int32_t kStateIdle = 3;
constexpr int32_t kStateHop = 4;
constexpr int32_t kStateJumpUp = 6;
constexpr int32_t kStateJumpDown = 7;
constexpr int32_t kStateShoot = 8;
constexpr int32_t kStateLyingDead = 16;
// A hit carrying this damage flag turns the plain hopper into the glowing one, which ignores it.
constexpr uint32_t kHitThatMorphs = 0x2;
constexpr uint64_t kSpectralShotFlags = 0x2800;
constexpr int32_t kLyingCellValue = 500;
constexpr float kShotSpeed = 7.0f;
constexpr float kSightReach = 200.0f;
constexpr int32_t kSoundDelay = 2;

bool IsShooter(const Entity_NPC& npc)
{
    return npc.Type == NpcShootingHopper || npc.Type == NpcBurstHopper;
}

bool IsRevivable(const Entity_NPC& npc)
{
    return npc.Type == NpcShadeHopper && npc.Variant == CellHopperRevivable;
}

bool HasTargetPosition(const Entity_NPC& npc)
{
    // The zero vector stands for having no target. BackToIdle relies on this when it clears the
    // field, and shots, hops and leaps start only while it is zero.
    return npc.TargetPosition.X != 0.0f || npc.TargetPosition.Y != 0.0f;
}

const char* IdleAnimation(const Entity_NPC& npc)
{
    return npc.Type == NpcShootingHopper ? "Down" : "Idle";
}

const char* HopAnimation(const Entity_NPC& npc)
{
    return npc.Type == NpcShootingHopper ? "JumpDown" : "Hop";
}

const char* ShootAnimation(const Entity_NPC& npc)
{
    if (npc.Type == NpcShootingHopper)
        return "ShootDown";
    return npc.Type == NpcBurstHopper ? "Attack" : "";
}

void Sound(const Entity_NPC& npc, int32_t id, float volume)
{
    Run::PlaySound(id, volume, kSoundDelay, false, ChampionPitch(npc));
}

void ChangeState(Entity_NPC& npc, int32_t state)
{
    npc.State = state;
    npc.StateFrame = 0;
}

void BackToIdle(Entity_NPC& npc)
{
    ChangeState(npc, kStateIdle);
    npc.TargetPosition = Vector2();
}

void SetGrounded(Entity_NPC& npc)
{
    npc.SetEntityCollisionClass(EntityCollisionClass::All);
    npc.SetGridCollisionClass(EntityGridCollisionClass::Ground);
}

// The shot direction: the unit vector toward the target times the speed; d itself when it is 0.
Vector2 ShotVelocity(const Vector2& d)
{
    // For d = (30, 40) the length is 50 and the factor 0.14, giving (4.2, 5.6), which is 7 long.
    // The test avoids a division by zero when the target is on the same spot.
    return d.Length() > 0.0f ? d * (kShotSpeed / d.Length()) : d;
}

void SetUp(Entity_NPC& npc)
{
    npc.State = kStateIdle;
    if (npc.Type == NpcShootingHopper)
        npc.SplatColor = ColorMod::FromRGB(0.4f, 0.2f, 0.2f);
    else if (IsRevivable(npc))
        npc.SplatColor = ColorMod(0.0f, 0.0f, 0.0f, 1.0f, 0.35f, 0.11f, 0.36f);
}

// The plain hopper struck by the morphing hit continues as the glowing one at the same health
// fraction; the glowing one takes nothing from such hits.
void ReactToHits(Entity_NPC& npc)
{
    const bool plain = npc.Type == NpcHopper && npc.Variant == 0;
    if (!plain && npc.Type != NpcGlowingHopper)
        return;
    const auto& hits = npc.GetPendingDamage();
    for (size_t i = 0; i < hits.size(); ++i)
    {
        if ((hits[i].Flags & kHitThatMorphs) == 0)
            continue;
        if (npc.Type == NpcHopper)
        {
            // Without a health scale the hopper stays whole.
            const float fraction = npc.MaxHitPoints > 0.0f ? npc.HitPoints / npc.MaxHitPoints : 1.0f;
            // The fraction has to be taken before the morph, which may bring another maximum: 6 of
            // 10 health is 0.6 and becomes 0.6 of the new maximum.
            npc.Morph(NpcGlowingHopper, 0, 0, -1);
            npc.HitPoints = npc.MaxHitPoints * fraction;
        }
        npc.SetPendingDamageAmount(i, 0.0f);
    }
}

void ReplayFinishedAnimation(Entity_NPC& npc)
{
    ANM2& sprite = npc.GetSprite();
    if (!sprite.IsFinished(""))
        return;
    // MaybeLeap and JumpUp change state without starting an animation, so the two big jump
    // animations begin here, once the running one has ended.
    if (npc.State == kStateIdle)
        sprite.Play(IdleAnimation(npc), false);
    else if (npc.State == kStateJumpUp)
        sprite.Play("BigJumpUp", false);
    else if (npc.State == kStateJumpDown)
        sprite.Play("BigJumpDown", false);
}

void TestShot(Entity_NPC& npc, const Vector2& tp, const Vector2& d)
{
    if (npc.State != kStateIdle || HasTargetPosition(npc) || IsDisabled(npc))
        return;
    if (npc.ProjectileCooldown > 0)
    {
        --npc.ProjectileCooldown;
        return;
    }
    const RoomGrid* grid = Grid();
    if (!(d.Length() < kSightReach) || grid == nullptr || !grid->CheckLine(npc.Position, tp, 3, 0))
        return;
    npc.ProjectileCooldown = 2;
    npc.State = kStateShoot;
    // Shoot runs later in the same call and counts down before it tests, so a delay of 7 fires at
    // StateFrame 6 and one of 10 at StateFrame 9, both before the state ends at 21.
    npc.ProjectileDelay = npc.Type == NpcBurstHopper ? 10 : 7;
    StartAnimation(npc, ShootAnimation(npc));
    npc.StateFrame = 0;
}

void FireSpectralPair(Entity_NPC& npc, const Vector2& d)
{
    // TryHop enters this state after the shooting step of the call, so the first frame seen here
    // is 1. The pair leaves at frame 4, one shot toward the target and one directly away, and the
    // state ends at frame 11.
    if (npc.StateFrame == 4)
    {
        Sound(npc, SoundChampionShot, 1.0f);
        Entity_NPC::ProjectileParams params;
        params.BulletFlags |= kSpectralShotFlags;
        params.Color = ColorMod::FromRGB(0.5f, 0.0f, 0.5f);
        params.TargetPosition = npc.Position;
        params.GridCollision = false;
        const Vector2 a = ShotVelocity(d);
        npc.FireProjectiles(npc.Position, a, 0, params);
        npc.FireProjectiles(npc.Position, a * -1.0f, 0, params);
    }
    if (npc.StateFrame > 10)
        BackToIdle(npc);
}

void Shoot(Entity_NPC& npc, const Vector2& d)
{
    if (npc.StateFrame >= 21)
    {
        BackToIdle(npc);
        return;
    }
    // This is 0 on one frame only; afterwards the delay runs on below zero until the state ends,
    // so there is no second shot.
    if (--npc.ProjectileDelay != 0)
        return;
    Sound(npc, SoundChampionShot, 1.0f);
    const Vector2 a = ShotVelocity(d);
    if (npc.Type == NpcBurstHopper)
    {
        Entity_NPC::ProjectileParams params;
        params.Scale = 0.5f;
        npc.FireBossProjectiles(5, npc.Position + a, 10.0f, params);
        npc.GetSprite().FlipX = a.X < 0.0f;
        return;
    }
    npc.FireProjectiles(npc.Position, a, 1, Entity_NPC::ProjectileParams());
}

void Airborne(Entity_NPC& npc)
{
    // The weight grows by 0.02 a call and applies to the gap still left: 2 percent on the first
    // call, 4 percent of the rest on the second. A leap makes 25 such calls, 7 in JumpUp and 18 in
    // JumpDown, so it ends at a weight of 0.5 with the hopper practically on the target.
    npc.V1.X += 0.02f;
    npc.SetEntityCollisionClass(EntityCollisionClass::None);
    npc.SetGridCollisionClass(EntityGridCollisionClass::None);
    npc.Position = npc.TargetPosition * npc.V1.X + npc.Position * (1.0f - npc.V1.X);
}

void JumpUp(Entity_NPC& npc)
{
    npc.Friction *= 0.8f;
    if (npc.StateFrame < 7)
    {
        SetGrounded(npc);
        return;
    }
    Airborne(npc);
    if (npc.StateFrame > 12)
    {
        ChangeState(npc, kStateJumpDown);
        npc.RenderZOffset = 0;
    }
}

void JumpDown(Entity_NPC& npc)
{
    if (npc.StateFrame < 18)
    {
        Airborne(npc);
        return;
    }
    SetGrounded(npc);
    // Frame 18 only puts the collision classes back. The sounds and shots come once, on frame 19,
    // and the hopper then rests until frame 41.
    if (npc.StateFrame == 19)
    {
        Sound(npc, SoundHopLand, 2.0f);
        Sound(npc, SoundChampionShot, 1.0f);
        npc.FireProjectiles(npc.Position, Vector2(9.0f, 0.0f), 6, Entity_NPC::ProjectileParams());
    }
    if (npc.StateFrame > 40)
        BackToIdle(npc);
}

// The reach of a hop, drawn every frame; the minimum idle frames go with it.
float DrawHopReach(const Entity_NPC& npc, int32_t& minimumIdle)
{
    minimumIdle = 0;
    if ((npc.Type == NpcHopper && npc.Variant == CellHopperRanging) || npc.Type == NpcShadeHopper)
    {
        minimumIdle = 15;
        const float u = RandomFloat();
        const float v = RandomFloat();
        return 50.0f * u + 70.0f * v;
    }
    return npc.Type == NpcGlowingHopper ? 50.0f * RandomFloat() : 0.0f;
}

Vector2 LandingPoint(Entity_NPC& npc, const Vector2& tp, const Vector2& d, float r)
{
    // With r = 60 this is 60 * 1.3 + 130 = 208, or 145.6 for the revivable one. A nearer target is
    // hopped at; otherwise the hop goes r + 95 units in a random direction.
    float reach = r * 1.3f + 130.0f;
    if (IsRevivable(npc))
        reach *= 0.7f;
    if (d.Length() < reach)
    {
        // Adds part of the way again, so the hop aims past the target: with r = 60 and 100 units
        // to go, 30 units beyond it. With r = 0 it aims at the target itself.
        Vector2 landing = tp + d * (r / 200.0f);
        if (npc.Type == NpcGlowingHopper)
        {
            if (const Entity* target = npc.GetPlayerTarget())
                landing += target->Velocity * 5.0f;
        }
        return landing;
    }
    return npc.Position + RandomVector() * (r + 95.0f);
}

void TryHop(Entity_NPC& npc, const Vector2& tp, const Vector2& d, float r)
{
    const RoomGrid* grid = Grid();
    if (grid == nullptr)
        return;
    const Vector2 landing = grid->ClampPosition(LandingPoint(npc, tp, d, r), 5.0f, 5.0f, 5.0f, 5.0f);
    const GridCollisionClass landingClass = grid->GetGridCollisionAtPos(landing);
    // Drawn before the landing is judged, so a shade with nowhere to hop can still fire.
    if (npc.Type == NpcShadeHopper && Random() % 3 == 0 && !IsDisabled(npc))
    {
        ChangeState(npc, kStateShoot);
        StartAnimation(npc, "Appear");
        return;
    }
    const int32_t cell = grid->GetGridIndex(landing);
    // A refused landing leaves the hopper idle, and the next frame tries again with a new r and
    // the target's new position.
    if (landingClass != GridCollisionClass::None || cell < 0)
        return;
    npc.TargetPosition = CellCentre(cell, landing);
    ChangeState(npc, kStateHop);
    StartAnimation(npc, HopAnimation(npc));
}

void Hop(Entity_NPC& npc)
{
    if (npc.StateFrame == 19)
        Sound(npc, SoundHopLand, 1.0f);
    Vector2 e = npc.TargetPosition - npc.Position;
    const float dist = e.Length();
    // A slow start: from 100 units away the push is 0.5 on the first five frames and 5 afterwards.
    // Since dist was measured before the scaling, the tests below still use the true distance.
    if (npc.StateFrame < 5)
    {
        e = e * 0.1f;
        npc.SetGridCollisionClass(EntityGridCollisionClass::Ground);
    }
    else
    {
        npc.SetGridCollisionClass(EntityGridCollisionClass::Walls);
    }
    // The hop ends near its target point or, if it has almost stopped short of it, with one chance
    // in ten a frame. Without that second way out a blocked hopper would stay in this state.
    if (npc.StateFrame > 25 && (dist < 10.0f || (npc.Velocity.Length() < 0.75f && Random() % 10 == 0)))
    {
        BackToIdle(npc);
        npc.GetSprite().Play(IdleAnimation(npc), false);
    }
    const Vector2 push = dist < 30.0f ? UnitOrZero(e) : e * 0.05f;
    // The test avoids dividing by a friction of 0. The gap was measured before BackToIdle cleared
    // the target, so the last frame of a hop still gets its push.
    if (npc.Friction > 0.0f)
        npc.Velocity += push / npc.Friction;
    if (npc.Type == NpcBurstHopper)
        npc.GetSprite().FlipX = npc.Velocity.X < 0.0f;
}

void MaybeLeap(Entity_NPC& npc, const Vector2& tp)
{
    // TryHop has run earlier in the call, so a leap gets its chance only on frames where no hop
    // began.
    if (HasTargetPosition(npc) || Random() % 7 != 0 || IsDisabled(npc))
        return;
    npc.TargetPosition = tp;
    // Restarts the weight that Airborne builds up. Left at the 0.5 of the last leap, the next
    // flight would cover more than half the gap in its first frame.
    npc.V1.X = 0.0f;
    ChangeState(npc, kStateJumpUp);
}

void KeepLyingCell(const Entity_NPC& npc)
{
    const RoomGrid* grid = Grid();
    const int32_t cell = CellAt(npc.Position);
    // Only raises the value, so a cell already marked higher keeps its mark. ReviveOrFade calls
    // this in every state, not just while the hopper lies dead.
    if (grid != nullptr && cell >= 0 && grid->GetGridPath(cell) < kLyingCellValue)
        MarkCell(cell, kLyingCellValue);
}

// A death while the parent lives is only a fall: the hopper lies still, unhurt, until raised.
void FallDown(Entity_NPC& npc)
{
    npc.CancelDeath();
    npc.HitPoints = npc.MaxHitPoints;
    ChangeState(npc, kStateLyingDead);
    // Invincibility and the missing entity collision last until the Regen animation ends, when
    // ReviveOrFade undoes both.
    npc.SetInvincible(true);
    npc.SetEntityCollisionClass(EntityCollisionClass::None);
    npc.SetGridCollisionClass(EntityGridCollisionClass::Ground);
    npc.Friction *= 0.3f;
    npc.RemoveStatusEffects();
    if (Entity* splash = Spawn(EntEffect, EffectBloodBurst, npc.Position, Vector2(), nullptr, 3))
    {
        splash->GetSprite().Offset = Vector2(0.0f, -5.0f);
        splash->SetColor(npc.SplatColor, -1, 255, false, true);
    }
}

void ReviveOrFade(Entity_NPC& npc)
{
    KeepLyingCell(npc);
    if (npc.State == kStateLyingDead)
    {
        if (npc.GetParent() == nullptr)
        {
            Spawn(EntEffect, EffectPoof, npc.Position, Vector2(), nullptr);
            npc.Remove();
        }
    }
    else if (npc.IsDead() && npc.GetParent() != nullptr)
    {
        // FallDown sets the lying state, so the Die animation below starts in this same call.
        // Without a parent the death is not cancelled.
        FallDown(npc);
    }
    if (npc.State == kStateRevive)
    {
        npc.GetSprite().Play("Regen", false);
        if (npc.GetSprite().IsFinished(""))
        {
            npc.SetInvincible(false);
            BackToIdle(npc);
            npc.SetEntityCollisionClass(EntityCollisionClass::All);
        }
    }
    else if (npc.State == kStateLyingDead)
    {
        npc.GetSprite().Play("Die", false);
    }
}

} // namespace

// The states are tested one after another, not as a chain, so later steps act on a change made
// earlier in the call: TestShot leads straight into Shoot, JumpUp into JumpDown, TryHop into Hop.
// Reordering the steps shifts the frame numbers the handlers wait for.
void AI_Type29(Entity_NPC& npc)
{
    if (npc.State == Entity_NPC::kStateInit)
    {
        SetUp(npc);
        return;
    }
    ReactToHits(npc);
    ReplayFinishedAnimation(npc);
    const Vector2 tp = npc.CalcTargetPosition(60.0f);
    const Vector2 d = tp - npc.Position;
    int32_t minimumIdle = 0;
    const float r = DrawHopReach(npc, minimumIdle);
    if (IsShooter(npc))
        TestShot(npc, tp, d);
    if (npc.State == kStateShoot)
    {
        if (npc.Type == NpcShadeHopper)
            FireSpectralPair(npc, d);
        else
            Shoot(npc, d);
    }
    if (npc.State == kStateJumpUp)
        JumpUp(npc);
    if (npc.State == kStateJumpDown)
        JumpDown(npc);
    // Shades and ranging hoppers wait until frame 15; the rest may try from frame 0.
    if (npc.State == kStateIdle && npc.StateFrame >= minimumIdle && !HasTargetPosition(npc))
        TryHop(npc, tp, d, r);
    if (npc.State == kStateHop)
        Hop(npc);
    if (npc.Type == NpcLeapingHopper)
        MaybeLeap(npc, tp);
    if (npc.State == kStateIdle)
        npc.SetGridCollisionClass(EntityGridCollisionClass::Ground);
    if (IsRevivable(npc))
        ReviveOrFade(npc);
    if (npc.State == kStateIdle)
        npc.TargetPosition = Vector2();
    // Counted at the end, so a state entered during the call shows frame 0 to the steps still to
    // come and frame 1 on the next call.
    ++npc.StateFrame;
    npc.Friction *= 0.7f;
}

namespace {

// One routine serves all six types and tells them apart by Type and Variant. The && stops at the
// first Register that returns false, which would leave the later types unregistered.
[[maybe_unused]] const bool kRegistered =
    NpcRoutineTable::Register(NpcHopper, &AI_Type29) && NpcRoutineTable::Register(NpcLeapingHopper, &AI_Type29) &&
    NpcRoutineTable::Register(NpcGlowingHopper, &AI_Type29) && NpcRoutineTable::Register(NpcShootingHopper, &AI_Type29) &&
    NpcRoutineTable::Register(NpcShadeHopper, &AI_Type29) && NpcRoutineTable::Register(NpcBurstHopper, &AI_Type29);

} // namespace
