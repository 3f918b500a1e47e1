/*
 * Updates the effects that mostly play once, stay as a mark or follow another entity.
 * UpdateOneShot chooses by Variant: some cases finish inside the switch, some call a helper, and
 * the rest go to RunDefaultBehaviour. State is shared by the cases but means something different
 * in each, often a flag that the first update is done and sometimes a drawn frame or an end
 * signal. A false result follows Remove() in the cases handled here.
 */
#include "pickups/Entity_Effect.h"

#include <cmath>

#include "Math/Random.h"
#include "core/Run.h"
#include "core/ids/AchievementIds.h"
#include "core/ids/EffectIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/SoundIds.h"
#include "entity/EntityList.h"
#include "entity/EntityPartition.h"
#include "entity/RoomServices.h"

using ZIRK::Math::Vector2;

namespace {

constexpr int32_t kRenderLayerFloor = 0;

// The spawners whose blasts come without the blast sound.
bool IsSilentBlastSpawner(int32_t spawnerType)
{
    return spawnerType == EntSilentBlastSpawner || spawnerType == EntSilentBlastSpawnerAlt;
}

const char* StainAnimation(float scale)
{
    if (scale < 0.4f)
        return "Size1BloodStains";
    if (scale < 0.6f)
        return "Size2BloodStains";
    if (scale < 0.8f)
        return "Size3BloodStains";
    if (scale < 1.2f)
        return "Size4BloodStains";
    if (scale < 2.0f)
        return "Size5BloodStains";
    return "Size6BloodStains";
}

} // namespace

bool Entity_Effect::UpdateOneShot()
{
    switch (Variant)
    {
    case EffectExplosion:
        if (State == 0)
        {
            if (!IsSilentBlastSpawner(SpawnerType))
                Run::PlaySound(SoundEffectBlast, 1.0f, 2, false, 1.0f);
            State = 1;
        }
        return RunDefaultBehaviour();
    case EffectBloodBurst:
    case EffectBloodGush:
    case EffectPoopCrater:
        return UpdateCrater();
    case EffectDropImpact:
    case EffectSinkingSplash:
        // The shift must happen once only, or the splash would slide down by 18 on each update.
        if (State == 0)
        {
            Position.Y += 18.0f;
            State = 1;
        }
        return true;
    case EffectBloodSplat:
        if (State == 0)
            SetUpBloodStain();
        return true;
    case EffectPoofSpawn:
        if (State == 0)
            UpdatePoofSize();
        return RunDefaultBehaviour();
    case EffectAttachedLoop:
    case EffectAttachedLoopAlt:
        return UpdateAttachedLoop();
    case EffectProjectileShield:
        UpdateProjectileShield();
        return true;
    case EffectFollowerGlow:
        if (const Entity* parent = GetParent())
        {
            // The position is copied outright, so the glow never lags behind its parent, and it
            // goes when the parent does.
            Position = parent->Position;
            return true;
        }
        Remove();
        return false;
    case EffectCloudPuff:
        return UpdateCloudPuff();
    case EffectTrapdoorMarker:
        if (SubType == EffectLookAlt)
            PlayIfPresent("Broken", false);
        return true;
    case EffectTrapdoorDust:
        if (m_sprite.IsFinished(""))
        {
            PlayIfPresent("Idle", false);
            // The settled dust becomes part of the floor, drawn on the floor layer and flagged as
            // a decal.
            SetRenderLayer(kRenderLayerFloor);
            AddEntityFlags(EntityFlag::FloorDecal);
        }
        return true;
    case EffectSparkle:
    case EffectBling:
        if (m_sprite.IsFinished(""))
        {
            Remove();
            return false;
        }
        return true;
    case EffectAppearingMark:
        return UpdateTargetMark();
    case EffectDrift:
        // The pushes add up, so the effect wanders with a changing speed instead of shaking on the
        // spot.
        Velocity += RandomVector() * (RandomFloat() * 2.0f);
        if (m_sprite.IsFinished(""))
        {
            Remove();
            return false;
        }
        return true;
    case EffectStartRoomSecret:
        // Nothing in this case sets State; the fall waits until it is set elsewhere.
        if (State != 0)
            PlayIfPresent("Fall", false);
        return true;
    case EffectFadingGhost:
        return UpdateFadingGhost();
    // Listed so that they bypass the default behaviour and simply stay.
    case EffectUnderlay:
    case EffectCrater:
    case EffectHazeDecal:
    case EffectFinalDecal:
        return true;
    default:
        return RunDefaultBehaviour();
    }
}

// A crater of subtype 0 freezes as a decal at a drawn frame; any other plays out and goes.
bool Entity_Effect::UpdateCrater()
{
    if (State == 0)
    {
        // One draw for all layers keeps them aligned with each other when mirrored.
        const bool flipX = (Random() & 1) != 0;
        const bool flipY = (Random() & 1) != 0;
        for (AnmLayerState& layer : m_sprite.LayerStates)
        {
            layer.FlipX = flipX;
            layer.FlipY = flipY;
        }
        // Holds the frame to freeze at, 6, 7 or 8. As it is never 0, it also keeps this setup from
        // running again.
        State = 6 + static_cast<int32_t>(Random() % 3);
    }
    const uint64_t decal = EntityFlag::FloorDecal | EntityFlag::KeepAfterDecal;
    // The flags are set only in an update that meets the drawn frame exactly. On its other updates
    // a blood burst has both flags cleared, so it does not settle too early.
    if (m_sprite.GetFrame() == State && SubType == CraterFreezes)
    {
        AddEntityFlags(EntityFlag::FloorDecal);
        if (Variant == EffectBloodBurst)
            AddEntityFlags(EntityFlag::KeepAfterDecal);
    }
    else if (Variant == EffectBloodBurst)
        ClearEntityFlags(decal);
    if (m_sprite.IsFinished(""))
    {
        Remove();
        return false;
    }
    return true;
}

void Entity_Effect::SetUpBloodStain()
{
    // Read before the next line replaces the sprite's scale, so the animation is chosen from the
    // scale the stain arrived with.
    const float s = GetSpriteScale().X;
    m_sprite.Scale = Vector2(Scale, Scale);
    const char* animation = StainAnimation(s);
    if (m_sprite.GetAnimationData(animation) != nullptr)
        ShowRandomFrame(animation);
    m_sprite.FlipX = (Random() & 1) != 0;
    m_sprite.FlipY = (Random() & 1) != 0;
    // Only a fully opaque stain gets a random alpha, from 0.5 to 1.0 in steps of 0.1; one that was
    // given its own alpha keeps it.
    if (m_sprite.Color.Tint[3] == 1.0f)
        m_sprite.Color.SetA(0.5f + static_cast<float>(Random() % 6) * 0.1f);
    State = 1;
}

// Small poofs switch to art drawn for their size, and the scale is raised to match: 0.5 doubles to
// 1.0, and 0.75 times 1.33333 is about 1.0.
void Entity_Effect::UpdatePoofSize()
{
    const float s = GetSpriteScale().X;
    if (s <= 0.5f)
    {
        m_sprite.Scale *= 2.0f;
        PlayIfPresent("Poof_Tiny", true);
    }
    else if (s <= 0.75f)
    {
        m_sprite.Scale *= 1.33333f;
        PlayIfPresent("Poof_Small", true);
    }
    // Without this the scale would be multiplied again on the next update.
    State = 1;
}

bool Entity_Effect::UpdateAttachedLoop()
{
    if (m_sprite.IsFinished(""))
        PlayIfPresent("Loop", true);
    // Tested before the parent check, so an effect that loses its parent still finishes this
    // update and is removed in a later one.
    if (m_dead)
    {
        Remove();
        return false;
    }
    const Entity* parent = GetParent();
    if (parent == nullptr || parent->IsDead())
        Die();
    return true;
}

// Picks the shield's look from its angle and destroys enemy projectiles within its radius. Below
// 80 degrees either way it shows frame 0 in front, from 80 to under 100 a side frame, and beyond
// that frame 4 mirrored on both axes.
void Entity_Effect::UpdateProjectileShield()
{
    PositionOffset = Vector2(0.0f, -10.0f);
    const float turn = std::fabs(Rotation);
    // The flips are reset first because the far branch sets them, and they would otherwise stay on
    // after the shield turns back.
    m_sprite.FlipX = false;
    m_sprite.FlipY = false;
    if (turn < 100.0f)
    {
        DepthOffset = 30.0f;
        SetFrameIfPresent("Rotation", 0.0f);
        if (Rotation >= 80.0f)
        {
            SetFrameIfPresent("Rotation", 6.0f);
            DepthOffset = 0.0f;
        }
        else if (Rotation <= -80.0f)
        {
            SetFrameIfPresent("Rotation", 2.0f);
            DepthOffset = 0.0f;
        }
    }
    else
    {
        SetFrameIfPresent("Rotation", 4.0f);
        DepthOffset = 0.0f;
        m_sprite.FlipX = true;
        m_sprite.FlipY = true;
        PositionOffset.Y = 0.0f;
    }
    TargetPosition = Vector2();
    EntityList* list = ActiveRoom().RoomEntities();
    if (list == nullptr)
        return;
    for (Entity* entity : list->QueryRadius(Position, Size, static_cast<uint32_t>(EntityPartition::EnemyProjectile)))
        if (entity->Type == EntProjectile)
            entity->Die();
}

bool Entity_Effect::UpdateCloudPuff()
{
    m_sprite.Rotation += Rotation;
    Friction *= 0.9f;
    // Spread over the life span, the scale grows by 0.9 in total: a span of 30 adds 0.03 per
    // update. The span must not be zero, as it divides here and in the alpha.
    const float growth = 0.9f / static_cast<float>(m_lifeSpan);
    m_sprite.Scale += Vector2(growth, growth);
    // The alpha is the share of life left, so 15 of 30 gives 0.5.
    m_sprite.Color.SetTint(1.0f, 1.0f, 1.0f, static_cast<float>(m_timeout) / static_cast<float>(m_lifeSpan));
    if (m_dead)
    {
        Remove();
        return false;
    }
    return true;
}

// Keeps a mark on its target and plays it out once the target is gone or the room's mark is
// broken.
bool Entity_Effect::UpdateTargetMark()
{
    Entity* target = GetTarget();
    if (target == nullptr || ActiveRoom().IsRoomMarkBroken())
    {
        PlayIfPresent("Die", false);
        if (AnimationDone("Die"))
        {
            Remove();
            return false;
        }
        return true;
    }
    if (m_sprite.IsFinished(""))
        PlayIfPresent("Idle", true);
    Position = target->Position;
    Velocity = target->Velocity;
    const AnmFrame* overlay = target->GetSprite().Loaded ? target->GetSprite().GetCurrentNullFrame("OverlayEffect") : nullptr;
    // The target's animation may say where overlays belong; without a visible frame for that, the
    // mark floats 30 above it.
    PositionOffset =
        overlay != nullptr && overlay->Visible ? Vector2(overlay->XPosition, overlay->YPosition) : Vector2(0.0f, -30.0f);
    // A dead target is let go in two steps: a timeout that has run out is first set to 2, and a
    // later update that finds it above 0 drops the target, which starts the closing animation.
    if (target->IsDead())
    {
        if (m_timeout > 0)
            SetTarget(nullptr);
        else
            m_timeout = 2;
    }
    return true;
}

bool Entity_Effect::UpdateFadingGhost()
{
    // The value -1 is the signal to leave, set here or from outside.
    if (m_sprite.IsFinished(""))
        State = -1;
    if (State != -1)
        return true;
    // A ghost without a parent vanishes without unlocking anything.
    if (GetParent() != nullptr)
    {
        // Not built yet: the program's pending flag for finished challenges has no run fact
        // yet, so only the achievements are given.
        Run::UnlockAchievement(AchievementDigSpotFirst);
        Run::UnlockAchievement(AchievementDigSpotSecond);
    }
    Remove();
    return false;
}
