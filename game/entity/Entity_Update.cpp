/*
 * Advances an entity by one step and draws it. Update steps the sprite, moves the entity, then
 * handles colours, seed effects, status countdowns, pending damage and status ticks, in an order
 * those steps depend on. An interpolation update skips all of these but movement and pending
 * damage. UpdateMovement is a separate half step followed by grid collision. Render and PostRender
 * belong together, as an image batch begun in the first is ended in the second.
 */
#include <algorithm>
#include <cmath>

#include "Graphics/ShapeRenderer.h"
#include "System/Log.h"
#include "core/WindowLayout.h"
#include "core/ids/SeedEffectIds.h"
#include "entity/Entity.h"
#include "entity/FirstPlayer.h"
#include "entity/RoomServices.h"

using ZIRK::Math::Vector2;

namespace {

constexpr float kInvalidPositionReach = 10000.0f;
constexpr int32_t kDebugEntityPositions = 1;
constexpr float kUpsideDownTurn = 90.0f;
constexpr float kCrossReach = 2.0f;

// Special seeds that keep every NPC under a status effect.
constexpr int32_t kSeedStatusFrames = 2;
constexpr int32_t kFearAlternationFrames = 60;

bool HasSeedEffect(int32_t effect)
{
    return CurrentStepFacts().HasSeedEffect(effect);
}

// Flips every layer upside down and turns it by a quarter, or back again.
void TurnLayers(ANM2& sprite, float turn)
{
    for (AnmLayerState& layer : sprite.LayerStates)
    {
        layer.FlipY = !layer.FlipY;
        layer.Rotation += turn;
    }
}

} // namespace

void Entity::Update()
{
    const bool interpolation = HasEntityFlags(EntityFlag::InterpolationUpdate);
    const bool held = HasEntityFlags(EntityFlag::Frozen) || m_animationHold > 0;
    // A frozen or held entity keeps its current frame, but a dead one goes on animating.
    if (!interpolation && m_sprite.Loaded && !HasEntityFlags(EntityFlag::NoSpriteUpdate) && (m_dead || !held))
        m_sprite.Update();

    Velocity *= Friction;
    Position += Velocity;
    // Changes made to Friction during a step therefore last for one update only.
    Friction = m_baseFriction;

    // Most entities have no colour, timer, hit or ticking status this frame; the steps for
    // those are asked for here, without a call each.
    if (!interpolation)
    {
        if (!m_timedColors.empty())
            UpdateTimedColors();
        // Must precede the countdown step. The seed's countdown of 2 drops to 1 there and is
        // renewed next frame, so it does not reach zero while the seed is active.
        if (IsEnemy())
            ApplySpecialSeedEffects();
        if (HasStatusToCount())
            UpdateStatusCountdowns();
    }
    // Most entities take no hit in a frame: leave the rest of the record unread.
    if (!m_pendingDamage.empty())
        ApplyPendingDamage();
    m_pendingDamageTotal = 0.0f;
    m_pendingDamageFlags = 0;
    if (!interpolation && HasEntityFlags(EntityFlag::Poisoned | EntityFlag::Burning | EntityFlag::Bleeding))
    {
        ApplyStatusTicks();
        UpdateBleeding();
    }

    // The sum of both distances counts, so (6000, -4000) is reported; the position itself is left
    // as it is.
    if (std::fabs(Position.X) + std::fabs(Position.Y) >= kInvalidPositionReach)
        Log(LOG_ASSERT, "Invalid entity position detected: %.2f, %.2f\n", static_cast<double>(Position.X),
            static_cast<double>(Position.Y));
}

// Writes flags and countdowns directly, without the cooldown, duration scaling and colour of the
// Add methods.
void Entity::ApplySpecialSeedEffects()
{
    const StepFacts facts = CurrentStepFacts();
    if (!facts.AnySeedEffect || HasEntityFlags(EntityFlag::StatusImmune))
        return;
    if (HasSeedEffect(SeedCharmAll) || HasSeedEffect(SeedCharmAndFearAll))
    {
        AddEntityFlags(EntityFlag::Charmed);
        m_charmedCountdown = kSeedStatusFrames;
    }
    if (HasSeedEffect(SeedConfuseAll))
    {
        AddEntityFlags(EntityFlag::Confused);
        m_confusionCountdown = kSeedStatusFrames;
    }
    // Counted from the entity's own spawn: fear for frames 0 to 59, none for 60 to 119, then fear
    // again.
    const bool fearPhase = ((facts.FrameCount - m_spawnFrame) / kFearAlternationFrames) % 2 == 0;
    if (HasSeedEffect(SeedFearAll) || HasSeedEffect(SeedCharmAndFearAll) ||
        (HasSeedEffect(SeedFearAlternating) && fearPhase))
    {
        AddEntityFlags(EntityFlag::Feared);
        m_fearCountdown = kSeedStatusFrames;
    }
}

void Entity::UpdateMovement()
{
    if (MoveHalfStep())
        CollideWithGrid(true);
}

// Returns false when the one-time skip flag was used up, and the caller then omits the collision.
// Velocity stays unchanged: at velocity 4 and friction 0.5 the entity moves by 1.
bool Entity::MoveHalfStep()
{
    if (HasEntityFlags(EntityFlag::SkipNextMovement))
    {
        ClearEntityFlags(EntityFlag::SkipNextMovement);
        return false;
    }
    m_prevPosition = Position;
    Position += Velocity * Friction * 0.5f;
    m_interpolated = true;
    return true;
}

void Entity::UpdateGridCollision()
{
    CollideWithGrid(false);
}

void Entity::Render(const Vector2& offset)
{
    if (!m_exists || !Visible)
        return;
    if (m_imageBatch)
        m_sprite.BeginImageBatch();
    m_lastRenderPosition = WorldToScreenPoint(Position + PositionOffset, true) + offset;
    if (!FirstPlayer::ShowsRoomUpsideDown())
    {
        m_sprite.Render(m_lastRenderPosition);
        return;
    }
    // The second turn below undoes this one, so the flip and rotation do not build up from frame
    // to frame.
    TurnLayers(m_sprite, -kUpsideDownTurn);
    m_sprite.Render(m_lastRenderPosition);
    TurnLayers(m_sprite, kUpsideDownTurn);
}

bool Entity::RenderShadowLayer(const Vector2& offset)
{
    return m_sprite.RenderShadowLayer(WorldToScreenPoint(Position + ShadowOffset, true) + offset);
}

void Entity::PostRender()
{
    const StepFacts facts = CurrentStepFacts();
    // Ended before the debug check, so the batch closes whether or not the cross is drawn.
    if (m_imageBatch)
        m_sprite.EndImageBatch();
    if (!facts.HasDebugFlag(kDebugEntityPositions) || facts.Grid == nullptr)
        return;
    // A small white cross on the entity's position.
    const Vector2 center = WorldToScreenPoint(Position, true) + ActiveRoom().RoomScrollOffset();
    const ZIRK::Graphics::Color white(1.0f, 1.0f, 1.0f, 1.0f);
    ZIRK::Graphics::ShapeRenderer& shapes = ZIRK::Graphics::g_ShapeRenderer;
    shapes.RenderLine(center - Vector2(kCrossReach, 0.0f), center + Vector2(kCrossReach, 0.0f), white, white, 1.0f);
    shapes.RenderLine(center - Vector2(0.0f, kCrossReach), center + Vector2(0.0f, kCrossReach), white, white, 1.0f);
}

