/*
 * Moves short-lived debris such as gibs, droplets, motes, embers and ash. UpdateParticle picks a
 * routine by Variant and passes on its result: false once the effect has removed itself, true
 * while it lives on. Falling pieces share UpdateFallingModel, where height is negative above the
 * floor and climbs towards zero. Landing there sets the FloorDecal flag, which UpdateBurst reads
 * right afterwards to stop throwing blood and further pieces. State, m_timeout and TargetPosition
 * mean different things from one routine to the next.
 */
#include "pickups/Entity_Effect.h"

#include <algorithm>
#include <cmath>

#include "Math/Random.h"
#include "core/Run.h"
#include "core/ids/EffectIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/SoundIds.h"
#include "entity/RoomServices.h"
#include "roomgrid/RoomGrid.h"

using ZIRK::Math::Vector2;

namespace {

constexpr float kLandingHeight = -5.0f;
constexpr int32_t kLandedDepth = 90;
constexpr float kGibStartHeight = -23.0f;
constexpr int32_t kRenderLayerFloor = 0;

// A height between the room's top and bottom walls, from the global generator.
float RandomRoomHeight()
{
    // Without a grid the height is 0. Otherwise a draw of 0.25 between walls at 100 and 500 gives
    // 200.
    const RoomGrid* grid = CurrentStepFacts().Grid;
    if (grid == nullptr)
        return 0.0f;
    const float top = grid->GetTopLeftPos().Y;
    return top + RandomFloat() * (grid->GetBottomRightPos().Y - top);
}

bool RemovesWhenStoppedAfterFirstFrame(int32_t variant)
{
    return variant == EffectGibAlt || variant == EffectGibThird || variant == EffectGibFourth ||
           variant == EffectGibFifth || variant == EffectGibSixth;
}

} // namespace

bool Entity_Effect::UpdateParticle()
{
    switch (Variant)
    {
    case EffectRockGib:
        if (State == 0)
        {
            // A gib the breaking rock already dressed as its rubble keeps that look.
            if (m_rubble == 0)
                ShowRandomFrame("rubble");
            State = 1;
        }
        return UpdateFallingModel();
    case EffectGib:
        return UpdateBurst();
    case EffectFallingDroplet:
        return UpdateCeilingDroplet();
    case EffectFlyingDroplet:
        return UpdateFlyingDroplet();
    case EffectStompGib:
        return UpdateReturningGib();
    case EffectWaterRipple:
        return UpdateWaterParticle();
    case EffectDriftingMote:
        UpdateMote();
        return true;
    case EffectEmber:
        return UpdateSpark();
    case EffectFallingAsh:
        return UpdateAsh();
    default:
        // The frame test spares a piece whose animation is finished while still on frame 0, so a
        // single-frame look is not removed before it can fall.
        if (RemovesWhenStoppedAfterFirstFrame(Variant) && m_sprite.IsFinished("") && m_sprite.GetFrame() > 0)
        {
            Remove();
            return false;
        }
        return UpdateFallingModel();
    }
}

// Gravity on the drawn height; a piece that lands stays as a decal and stops updating.
bool Entity_Effect::UpdateFallingModel()
{
    // The damping gives a top speed of 1 + 10 * FallingAcceleration: 1 with no acceleration, 14
    // with the 1.3 that UpdateBurst sets. A negative starting speed throws the piece upwards
    // first.
    FallingSpeed = FallingSpeed * 0.9f + 0.1f;
    FallingSpeed += FallingAcceleration;
    m_height += FallingSpeed;
    PositionOffset.Y = m_height;
    if (m_height > kLandingHeight)
    {
        if (Variant == EffectPoopGib)
            m_sprite.SetLastFrame();
        Velocity = Vector2();
        SetRenderLayer(kRenderLayerFloor);
        RenderZOffset = kLandedDepth;
        AddEntityFlags(EntityFlag::FloorDecal);
        return true;
    }
    // The height here is -5 or less, so the margin is zero or negative. A piece at -25 may be
    // drawn up to 20 outside the walls, and the allowance shrinks to nothing as it comes down.
    const Vector2 clamped = ClampIntoRoom(Position, m_height + 5.0f);
    const float moved = clamped.DistanceSquared(Position);
    // The limit is a squared distance, so only pieces less than 10 outside are pulled back, and
    // only on their way down. Velocity must be taken before Position is overwritten, or the
    // difference would be zero.
    if (moved > 0.0f && moved < 100.0f && FallingSpeed > 0.0f)
    {
        Velocity = clamped - Position;
        Position = clamped;
    }
    return true;
}

bool Entity_Effect::UpdateBurst()
{
    // The first update only prepares the piece and returns without moving it. Start speeds run
    // from 5 down to -25 for main gibs and down to -15 for pieces thrown by another gib; negative
    // values rise.
    if (State == 0)
    {
        FallingAcceleration = 1.3f;
        m_height = kGibStartHeight;
        PositionOffset.Y = kGibStartHeight;
        if (SpawnerType == EntEffect && SpawnerVariant == EffectGib)
        {
            SetFrameIfPresent("Particle", static_cast<float>(Random() % 13));
            FallingSpeed = 5.0f - RandomFloat() * 20.0f;
        }
        else
        {
            SetLayerRotation(0, RandomFloat() * 360.0f);
            SetUpParticleLooksBySubType();
            FallingSpeed = 5.0f - RandomFloat() * 30.0f;
        }
        State = 1;
        return true;
    }
    // Every piece an effect threw is a secondary particle; the rest are main gibs.
    const bool secondary = SpawnerType == EntEffect;
    UpdateFallingModel();
    // The flag may have been set by the call just above, so a piece is settled in the same update
    // in which it lands. Secondary pieces that come to rest on frames 4 to 10 vanish; other frames
    // stay as decals.
    if (HasEntityFlags(EntityFlag::FloorDecal))
    {
        if (!secondary)
            m_sprite.SetLastFrame();
        else if (const int32_t frame = m_sprite.GetFrame(); frame >= 4 && frame <= 10)
        {
            Remove();
            return false;
        }
        return true;
    }
    if (!secondary)
    {
        const bool clean = HasEntityFlags(EntityFlag::NoBloodSplat);
        if (Random() % 3 == 0 && !clean)
            SpawnBurstStain();
        // State counts updates from 1 after the set-up, so further pieces come on three
        // consecutive updates, with State 2, 3 and 4, unless the gib lands first.
        if (State >= 2 && State <= 4 && !clean)
            SpawnSecondaryParticles();
        ++State;
    }
    return true;
}

void Entity_Effect::SetUpParticleLooksBySubType()
{
    switch (SubType)
    {
    case GibBlood:
    {
        // The count passed to PlayRandomOf has to match the length of its array; change both
        // together, here and in the cases below.
        static const char* const kNames[] = {"BloodGib01", "BloodGib02", "BloodGib03"};
        PlayRandomOf(kNames, 3, false);
        break;
    }
    case GibBone:
    {
        static const char* const kNames[] = {"Bone02", "Bone01"};
        PlayRandomOf(kNames, 2, false);
        break;
    }
    case GibGut:
    {
        static const char* const kNames[] = {"Guts01", "Guts02", "Liver"};
        PlayRandomOf(kNames, 3, false);
        break;
    }
    case GibEye:
        PlayIfPresent("Eye", true);
        break;
    case GibMixed:
    {
        static const char* const kNames[] = {"Gib01", "Gib02", "Gib03", "Gib04", "Gib05"};
        PlayRandomOf(kNames, 5, false);
        break;
    }
    default:
        PlayIfPresent("BloodGib01", true);
        break;
    }
}

void Entity_Effect::SpawnBurstStain()
{
    Entity* stain = ActiveRoom().Spawn(EntEffect, EffectBloodSplat, Position, Vector2(), this, 0, Random());
    if (stain == nullptr)
        return;
    const float scale = 0.1f + RandomFloat() * 0.3f;
    stain->GetSprite().Scale = Vector2(scale, scale);
    stain->SetColor(SplatColor, -1, 255, false, true);
    // The stain's first update runs only after its scale (0.1 to 0.4) and colour are set.
    stain->Update();
}

void Entity_Effect::SpawnSecondaryParticles()
{
    RNG& rng = GetDropRNG();
    const auto limit = static_cast<uint32_t>(State);
    // State is also the limit of the roll, so it must be above zero; the caller passes 2 to 4. One
    // chance in State spawns nothing.
    if (rng.RandomInt(limit) == 0)
        return;
    uint32_t spawned = 0;
    do
    {
        const Vector2 velocity = RandomVector() * 5.0f;
        if (Entity* piece = ActiveRoom().Spawn(EntEffect, EffectGib, Position, velocity, this, SubType, Random()))
            piece->SetColor(SplatColor, -1, 255, false, true);
        // Counted even when Spawn returns null, so a failed spawn can't prolong the loop. The
        // bound is rolled again each round: with limit 3 a second piece needs a roll of 2, and a
        // third is impossible, so at most limit - 1 pieces appear.
        ++spawned;
    } while (spawned < rng.RandomInt(limit));
}

bool Entity_Effect::UpdateCeilingDroplet()
{
    if (GetFrameCount() == 0)
        TargetPosition = Vector2(Position.X, RandomRoomHeight());
    // A negative height means still falling. The fall itself runs through Position.Y, and m_height
    // merely marks the phase: 10 stands for landed.
    if (m_height < 0.0f)
    {
        Velocity = Vector2(0.0f, Velocity.Y + 1.0f);
        Friction *= 0.98f;
        // The next position is tested rather than the current one, so the droplet snaps to its
        // landing height instead of being seen past it.
        if (Position.Y + Velocity.Y >= TargetPosition.Y)
        {
            Position = TargetPosition;
            m_height = 10.0f;
            if (CurrentStepFacts().RoomHasWater)
            {
                PlayIfPresent("Splash", true);
                Run::PlaySound(SoundEffectDropletSplash, 0.5f + RandomFloat() * 0.5f, 2, false,
                               1.0f + RandomFloat() * 0.5f);
            }
            else
                PlayIfPresent(State != 0 ? "Spot2" : "Spot1", true);
            Velocity = Vector2();
            SetRenderLayer(kRenderLayerFloor);
            m_sprite.FlipX = (Random() & 1) != 0;
            m_sprite.FlipY = (Random() & 1) != 0;
        }
        return true;
    }
    Position = TargetPosition;
    Velocity = Vector2();
    if (m_sprite.IsFinished(""))
    {
        Remove();
        return false;
    }
    return true;
}

bool Entity_Effect::UpdateFlyingDroplet()
{
    if (PositionOffset.Y < 0.0f)
    {
        FallingSpeed = FallingSpeed * 0.9f + FallingAcceleration;
        PositionOffset.Y = std::min(0.0f, PositionOffset.Y + FallingSpeed);
        // The m_dead test keeps Die and the random flips to a single landing. A droplet whose
        // offset starts at zero skips this block and splats only once something else marks it
        // dead.
        if (PositionOffset.Y >= 0.0f && !m_dead)
        {
            Die();
            m_sprite.FlipX = (Random() & 1) != 0;
            m_sprite.FlipY = (Random() & 1) != 0;
        }
    }
    Friction *= 0.95f;
    // The angle follows the drawn motion, ground velocity plus fall speed, so the sprite tips over
    // as the droplet starts to drop.
    m_sprite.Rotation = Vector2(Velocity.X, Velocity.Y + FallingSpeed).GetAngleDegrees() - 90.0f;
    if (!m_dead)
        return true;
    SetRenderLayer(kRenderLayerFloor);
    Velocity = Vector2();
    PlayIfPresent("Splat", false);
    if (m_sprite.IsFinished("Splat") || ClampIntoRoom(Position, 0.0f) != Position)
    {
        Remove();
        return false;
    }
    return true;
}

bool Entity_Effect::UpdateReturningGib()
{
    if (PositionOffset != Vector2())
    {
        FallingSpeed = FallingSpeed * 0.9f + FallingAcceleration;
        const float length = PositionOffset.Length();
        // Shrinks the offset without changing its direction, so the piece travels straight back to
        // its own position. The clamp stops it from overshooting and lets it reach the exact zero
        // tested above.
        PositionOffset = PositionOffset.Resized(std::max(0.0f, length - FallingSpeed));
    }
    else
    {
        if (!m_dead)
        {
            Die();
            m_timeout = 20;
            m_sprite.Stop();
        }
        Friction *= 0.5f;
    }
    m_sprite.Rotation = Rotation;
    Friction *= 0.86f;
    if (m_dead)
    {
        // Stays opaque while 10 or more remain of the 20 set on arrival, then fades in tenths: a
        // timeout of 5 gives alpha 0.5.
        m_sprite.Color.SetA(static_cast<float>(std::min(m_timeout, 10)) / 10.0f);
        if (m_timeout < 1)
        {
            Remove();
            return false;
        }
    }
    return true;
}

bool Entity_Effect::UpdateWaterParticle()
{
    if (SubType == 0)
    {
        PlayIfPresent("Splash", false);
        Friction *= 0.9f;
    }
    else
    {
        PlayIfPresent("Particle", false);
        FallingSpeed = FallingSpeed * 0.9f + 0.1f + FallingAcceleration;
        m_height += FallingSpeed;
        PositionOffset.Y = m_height;
        // A particle above the landing height skips the removal test, so it outlives a finished
        // animation until it comes down.
        if (m_height <= kLandingHeight)
            return true;
    }
    if (m_sprite.IsFinished(""))
    {
        Remove();
        return false;
    }
    return true;
}

void Entity_Effect::UpdateMote()
{
    Position = ClampIntoRoom(Position, 0.0f);
    const Vector2 wish = RandomVector() * (RandomFloat() * 8.0f);
    Velocity += (wish - Velocity) * (0.01f + RandomFloat() * 0.03f);
    if (const Entity* player = Run::FirstPlayerIfAny())
    {
        const float d2 = player->Position.DistanceSquared(Position);
        // The player's wake drags the mote along, fading with squared distance: full at the
        // player, 0.75 at 50 units, nothing from 100 on. A player at speed 1 or less has no
        // effect.
        if (d2 < 10000.0f && player->Velocity.LengthSquared() > 1.0f)
            Velocity += (player->Velocity - Velocity) * ((0.01f + RandomFloat() * 0.03f) * (1.0f - d2 / 10000.0f));
    }
    const Vector2 inner = ClampIntoRoom(Position, 40.0f);
    // Within 40 of a wall the velocity is blended 8% towards a unit vector at the room's centre,
    // which slows a fast mote as well as turning it.
    if (inner != Position)
        if (const RoomGrid* grid = CurrentStepFacts().Grid)
            Velocity += ((grid->GetCenterPos() - Position).Normalized() - Velocity) * 0.08f;
    // Closes 1% of the gap to a random height between 0 and -50, so the mote hovers around -25
    // with little jitter.
    PositionOffset.Y += (RandomFloat() * -50.0f - PositionOffset.Y) * 0.01f;
}

bool Entity_Effect::UpdateSpark()
{
    if (State == 0)
    {
        // State becomes the divisor for the frame below, so it is at least 2 and one above the
        // timeout. With n = 8 and 10 frames, the first frame is 10 * 9 / 10 = 9, and the animation
        // runs backwards as the timeout falls.
        const int32_t n = static_cast<int32_t>(Random() % 30);
        State = n + 2;
        m_timeout = n + 1;
    }
    Velocity.X = (Velocity.X + RandomFloat() * 0.4f - 0.2f) * 0.98f;
    Velocity.Y = (Velocity.Y + RandomFloat() * 0.1f - 0.05f) * 0.97f;
    const int32_t frames = CurrentFrameCount();
    m_sprite.SetFrame(static_cast<float>(frames * std::max(m_timeout, 0) / State));
    if (m_dead)
    {
        Remove();
        return false;
    }
    return true;
}

bool Entity_Effect::UpdateAsh()
{
    if (GetFrameCount() == 0)
        TargetPosition = Vector2(Position.X, RandomRoomHeight());
    // Ash ends where it passes its height on the way down; ash that starts below it falls on.
    if (Position.Y > TargetPosition.Y && Position.Y - Velocity.Y <= TargetPosition.Y)
    {
        Remove();
        return false;
    }
    Velocity.X += RandomFloat() - 0.5f;
    Friction *= 0.95f;
    Velocity.Y += 0.15f - RandomFloat() * 0.05f;
    return true;
}
