/*
 * Prepares a tear for its pool slot and keeps its stored values, sprites and collision size in
 * step. Init resets the state that a former tear left behind, and the setters then load overlays
 * or recompute what depends on the value they store. ResetSpriteScale turns variant and Scale into
 * an animation, layer scales, overlay scales and a collision size; Update calls it in each full
 * pass, after working out Scale from BaseScale. SpawnCopy goes through the same setters, so a copy
 * gets its own overlays.
 */
#include "weapons/Entity_Tear.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Graphics/BlendMode.h"
#include "Math/Random.h"
#include "System/Log.h"
#include "core/LuaCallbacks.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/WeaponIds.h"
#include "entity/CollisionGroup.h"
#include "entity/RoomServices.h"
#include "weapons/Entity_Tear_Variants.h"

using ZIRK::Math::Vector2;

namespace {

constexpr const char* kHaloPath = "gfx/TearHalo.anm2";
constexpr const char* kHornPath = "gfx/TearFlag54Effect.anm2";
constexpr const char* kHolyLightPath = "gfx/HolyLightTearEffect.anm2";
constexpr const char* kLandingBeamsPath = "gfx/TearFlag53Effect.anm2";
constexpr const char* kDeadEyePath = "gfx/DeadEyeTearEffect.anm2";

// The size steps of the stepped animations; a scale up to a step's size + 0.05 takes it.
constexpr float kSizeSteps[13] = {0.25f, 0.5f, 0.625f, 0.75f, 0.875f, 1.0f, 1.125f,
                                  1.375f, 1.625f, 1.875f, 2.125f, 2.5f, 2.75f};
constexpr float kSizeStepTolerance = 0.05f;
constexpr int32_t kLastSizeStep = 13;
// The animation key of a variant is variant x 100 (+ the size step).
constexpr int32_t kAnimationKeyScale = 100;
constexpr float kMinScale = 0.01f;
constexpr float kOverlayScale = 0.45f;

ZIRK::Graphics::BlendMode AdditiveBlend()
{
    // A default-constructed mode shows by its source factor whether colours are premultiplied by
    // alpha, and the additive mode has to match that.
    const ZIRK::Graphics::BlendMode current;
    const bool premultiplied = current.SrcRGB == ZIRK::Graphics::BlendMode::FACTOR_ONE;
    return ZIRK::Graphics::BlendMode(ZIRK::Graphics::BlendMode::MODE_ADDITIVE, premultiplied);
}

// Gives the layer the additive blend, or reports a file that lacks it.
void MakeLayerAdditive(ANM2& sprite, int32_t layerId)
{
    AnmLayerState* layer = sprite.GetLayer(layerId);
    if (layer == nullptr)
    {
        Log(LOG_ASSERT, "%s: No layer with Id %d\n", sprite.Filename.c_str(), layerId);
        return;
    }
    layer->BlendMode = AdditiveBlend();
}

void MakeAllLayersAdditive(ANM2& sprite)
{
    for (AnmLayerState& layer : sprite.LayerStates)
        layer.BlendMode = AdditiveBlend();
}

// The size step (1 to 13) of a scale.
int32_t SizeStepOf(float scale)
{
    // The last step is left out of the loop, so a scale above 2.55 still gets step 13. Scale 1.0
    // gives step 6, and 1.1 is past 1.05 and gives step 7.
    for (int32_t i = 0; i < kLastSizeStep - 1; ++i)
    {
        if (scale <= kSizeSteps[i] + kSizeStepTolerance)
            return i + 1;
    }
    return kLastSizeStep;
}

void ScaleLayers(ANM2& sprite, const Vector2& scale)
{
    for (AnmLayerState& layer : sprite.LayerStates)
        layer.Scale = scale;
}

// Scales a loaded overlay and advances it one tick.
void AdvanceOverlay(ANM2& overlay, const Vector2& scale)
{
    overlay.SetScale(scale);
    if (overlay.Loaded)
        overlay.Update();
}

} // namespace

// The hit list.

int32_t Entity_Tear::HitList::LowerBound(int32_t index) const
{
    // Returns m_count when every held value is below index, so callers must compare the position
    // with m_count before they read there.
    return static_cast<int32_t>(std::lower_bound(m_values, m_values + m_count, index) - m_values);
}

bool Entity_Tear::HitList::Contains(int32_t index) const
{
    const int32_t at = LowerBound(index);
    return at < m_count && m_values[at] == index;
}

void Entity_Tear::HitList::Insert(int32_t index)
{
    const int32_t at = LowerBound(index);
    // A duplicate or a full list changes nothing. The capacity test also keeps the shift below
    // inside the array, as it writes one place past the current end.
    if ((at < m_count && m_values[at] == index) || m_count >= kCapacity)
        return;
    // The ranges overlap and move right, so the copy has to run from the back. Inserting 5 into 3,
    // 7, 9 moves 9, then 7, and puts 5 at position 1.
    std::move_backward(m_values + at, m_values + m_count, m_values + m_count + 1);
    m_values[at] = index;
    ++m_count;
}

void Entity_Tear::HitList::Erase(int32_t index)
{
    const int32_t at = LowerBound(index);
    if (at >= m_count || m_values[at] != index)
        return;
    std::move(m_values + at + 1, m_values + m_count, m_values + at);
    --m_count;
}

// Life.

void Entity_Tear::Init(int32_t type, int32_t variant, int32_t subtype, uint32_t seed)
{
    Entity::Init(type, variant, subtype, seed);
    LoadConfigSprite();

    m_gridCollisionClass = EntityGridCollisionClass::Bullet;
    CollisionDamage = BaseDamage = 3.5f;
    Height = -23.0f;
    // This is what GetDrawnOffset gives for height -23 without acceleration: 0 - 11.5 - 15 =
    // -26.5. A new starting height needs a new value here.
    PositionOffset.Y = -26.5f;
    FallingAcceleration = 0.0f;
    // For a roll from 0 to 1 the fall starts between -0.1 and 0.1, so tears fired together don't
    // land on the same frame.
    FallingSpeed = (RandomFloat() - 0.5f) * 0.2f;

    HomingFriction = 0.85f;
    Scale = BaseScale = 1.0f;
    Rotation = 0.0f;
    // Keys are built from variant x 100, so -1 matches none of them and the next StartAnimation is
    // sure to play. A kept sprite could otherwise go on with the last tear's animation.
    AnimationKey = -1;
    KnockbackMultiplier = 1.7f;
    MaxHitPoints = 0.0f;
    TearFlags = 0;
    WaitFrames = 0;
    ContinueVelocity = PosDisplacement = ParentOffset = StickDiff = HoldOffset = Vector2();
    HitIndices.Clear();
    SetTracked(m_stickTarget, nullptr);
    SetTracked(m_linkLaser, nullptr);
    SetTracked(m_linkPartner, nullptr);
    SetTracked(m_carriedLaser, nullptr);
    DeadEyeIntensity = 0.0f;
    MultidimensionalTouched = FamiliarCopied = false;
    CanTriggerStreakEnd = true;
    HoldTimer = BounceCount = DeathFlags = 0;
    // A pool slot keeps nothing of its last tear.
    StickTimer = 0;
    HoldVelocity = Vector2();
    Bounced = false;
    ResetOverlays();
    TearIndex = 0;

    if (variant == TearTrailLight)
        MakeLayerAdditive(m_sprite, 1);
    // Runs last, so that scripts see a finished tear and nothing here overwrites what they set.
    LuaCallbacks::PostTearInit(this);
}

void Entity_Tear::LoadConfigSprite()
{
    if (m_config == nullptr || m_config->Anm2Path.empty())
        return;
    // Loading is skipped when the slot already holds this file. The kept sprite then has to lose
    // the flips, rotation and scales that ResetSpriteScale and the flight code gave it.
    if (!m_sprite.Loaded || m_sprite.Filename != m_config->Anm2Path)
    {
        m_sprite.Load(m_config->Anm2Path, true);
        return;
    }
    // A kept sprite starts as a loaded one would.
    m_sprite.FlipX = m_sprite.FlipY = false;
    m_sprite.Rotation = 0.0f;
    m_sprite.PlaybackSpeed = 1.0f;
    m_sprite.Scale = Vector2(1.0f, 1.0f);
    for (AnmLayerState& layer : m_sprite.LayerStates)
        layer.Scale = Vector2(1.0f, 1.0f);
}

void Entity_Tear::ResetOverlays()
{
    m_haloSprite.Reset();
    m_effectSprite.Reset();
    m_deadEyeSprite.Reset();
}

void Entity_Tear::ClearReferences()
{
    Entity::ClearReferences();
    ResetOverlays();
    SetTracked(m_stickTarget, nullptr);
    SetTracked(m_linkLaser, nullptr);
    SetTracked(m_linkPartner, nullptr);
    SetTracked(m_carriedLaser, nullptr);
}

uint32_t Entity_Tear::GetCollisionGroups() const
{
    return CollisionGroup::TearsAndKnives;
}

bool Entity_Tear::GiveLight(const EntityLight::Facts& facts, EntityLight& light) const
{
    // The light sits where the tear is drawn, above its ground position.
    const Vector2 withOffset = Position + PositionOffset;
    if (Variant == TearYellowGlow)
        return light.Give(EntityLight::Tint(1.0f, 1.0f, 0.4f, 1.0f), 0.4f, withOffset, 0.0f);
    if (Variant == TearGreenGlow)
        return light.Give(EntityLight::Tint(0.2f, 1.0f, 0.2f, 1.0f), 0.4f, withOffset, 0.0f);
    return facts.TearsGlow && light.Give(GetSprite().Color, 0.4f, withOffset, 0.0f);
}

// Setters.

float Entity_Tear::GetDrawnOffset(float height) const
{
    if (FallingAcceleration > 0.001f)
        return height;
    // Without acceleration the drawn tear sinks at half the pace of Height, then drops steeply
    // over the last 8.5 units. Height -23 draws at -26.5, -8.5 at -19.25 and -5 at -5.25, close to
    // the floor in either mode.
    const float lifted = std::max(height + 8.5f, 0.0f);
    return lifted * lifted + height * 0.5f - 15.0f;
}

void Entity_Tear::SetHeight(float height)
{
    Height = height;
    PositionOffset.Y = GetDrawnOffset(height);
}

void Entity_Tear::SetScale(float scale)
{
    // BaseScale is the lasting value. Update derives Scale from it again, so a change to Scale
    // alone is gone after the next full update.
    BaseScale = Scale = std::max(scale, kMinScale);
    ResetSpriteScale();
}

void Entity_Tear::SetCollisionDamage(float damage)
{
    CollisionDamage = BaseDamage = damage;
}

void Entity_Tear::SetTearFlags(uint64_t flags)
{
    if ((flags & TearFlagBit(TearFlagHaloAura)) != 0 && !m_haloSprite.Loaded && m_haloSprite.Load(kHaloPath, true))
        m_haloSprite.Play("Idle", true);
    // The three flags below share one sprite, so the first match in this order decides the
    // picture, and a sprite once loaded isn't replaced. Writing TearFlags directly sets the bits
    // but loads no overlay.
    if (!m_effectSprite.Loaded)
    {
        const char* path = nullptr;
        if ((flags & TearFlagBit(TearFlagSlayOnContact)) != 0)
            path = kHornPath;
        else if ((flags & TearFlagBit(TearFlagBeamOnHit)) != 0)
            path = kHolyLightPath;
        else if ((flags & TearFlagBit(TearFlagBeamsOnLanding)) != 0)
            path = kLandingBeamsPath;
        if (path != nullptr && m_effectSprite.Load(path, true))
        {
            // Comparing the pointers is enough, because path was assigned from these same
            // constants.
            if (path == kHornPath)
                MakeAllLayersAdditive(m_effectSprite);
            else
                MakeLayerAdditive(m_effectSprite, 0);
            m_effectSprite.Play("Idle", true);
        }
    }
    TearFlags = flags;
}

void Entity_Tear::SetDeadEyeIntensity(float intensity)
{
    DeadEyeIntensity = intensity;
    if (intensity == 0.0f || m_deadEyeSprite.Loaded || !m_deadEyeSprite.Load(kDeadEyePath, true))
        return;
    MakeLayerAdditive(m_deadEyeSprite, 0);
    m_deadEyeSprite.Play("Idle", true);
    ColorMod color;
    color.SetTint(1.0f, 1.0f, 1.0f, intensity);
    m_deadEyeSprite.SetColor(color);
}

// The sprite.

void Entity_Tear::StartAnimation(const char* name, int32_t key)
{
    // ResetSpriteScale asks for its animation on every update; without this test the animation
    // would restart each time and never get past its start.
    if (key == AnimationKey)
        return;
    m_sprite.Play(name, true);
    AnimationKey = key;
}

void Entity_Tear::ResetSpriteScale()
{
    const TearVariantTraits& traits = GetTearVariantTraits(Variant);
    float k = 1.0f;
    char name[32];
    switch (traits.Animation)
    {
    case TearAnimation::Idle:
        StartAnimation("Idle", Variant * kAnimationKeyScale);
        break;
    case TearAnimation::Sideways:
    {
        StartAnimation("MoveHori", Variant * kAnimationKeyScale);
        k = Scale / 2.75f;
        // A waiting tear may have no speed of its own, so it points along the velocity it will
        // resume.
        const Vector2 direction = WaitFrames > 0 ? ContinueVelocity : Vector2(Velocity.X, Velocity.Y + FallingSpeed);
        m_sprite.SetRotation(direction.GetAngleDegrees());
        break;
    }
    case TearAnimation::SlowSpin:
        StartAnimation("RotateSlow", Variant * kAnimationKeyScale);
        k = Scale;
        // Doubles Scale for the overlays and the collision size only, since k was taken before.
        // Update sets Scale afresh before each call; calling twice without that would double it
        // twice.
        Scale *= 2.0f;
        break;
    case TearAnimation::Spin:
        if (!IsDead())
        {
            StartAnimation("Rotate", Variant * kAnimationKeyScale);
            if (Velocity.X < 0.0f)
                m_sprite.SetFlipX(true);
        }
        break;
    default:
    {
        const int32_t step = SizeStepOf(Scale);
        // These sets have half as many sizes: step 1 gives 1, step 6 gives 3 and step 13 gives 6.
        const int32_t halfStep = std::max(step / 2, 1);
        if (traits.Animation == TearAnimation::Blood)
            std::snprintf(name, sizeof(name), "BloodTear%d", step);
        else if (traits.Animation == TearAnimation::Tooth)
            std::snprintf(name, sizeof(name), "Tooth%dMove", halfStep);
        else if (traits.Animation == TearAnimation::Stone)
            std::snprintf(name, sizeof(name), "Stone%dMove", halfStep);
        else
            std::snprintf(name, sizeof(name), "RegularTear%d", step);
        StartAnimation(name, Variant * kAnimationKeyScale + step);
        // The drawn size normally jumps from step to step with k = 1. Past the last step, or for a
        // tear that changes size smoothly, k makes up the difference: scale 1.2 takes step 8,
        // drawn for 1.375, so k is about 0.87.
        if (step == kLastSizeStep)
            k = Scale / 2.75f;
        else if (HasTearFlag(TearFlagGrowInFlight) || HasTearFlag(TearFlagGuided))
            k = Scale / kSizeSteps[step - 1];
        break;
    }
    }

    if (Variant <= TearLastSized)
        ScaleLayers(m_sprite, Vector2(SizeMulti.X * k, SizeMulti.Y * k));
    // The overlays share one scale, drawn for a tear of scale 1.
    const Vector2 overlayScale = SizeMulti * (Scale * kOverlayScale);
    // Each call moves the overlays on by one tick, so additional calls within a frame speed them
    // up.
    if (HasTearFlag(TearFlagHaloAura))
        AdvanceOverlay(m_haloSprite, overlayScale);
    if (HasTearFlag(TearFlagBeamOnHit) || HasTearFlag(TearFlagBeamsOnLanding) || HasTearFlag(TearFlagSlayOnContact))
        AdvanceOverlay(m_effectSprite, overlayScale);
    if (DeadEyeIntensity != 0.0f)
        AdvanceOverlay(m_deadEyeSprite, overlayScale);

    if (m_config == nullptr)
        return;
    SetSize(m_config->CollisionRadius * Scale, SizeMulti, m_config->NumGridCollisionPoints);
    ShadowSize = m_config->ShadowSize * Scale * (SizeMulti.X + SizeMulti.Y) * 0.5f;
}

void Entity_Tear::ChangeVariant(int32_t variant)
{
    // These three values are put back after the new configuration is loaded, so the tear keeps its
    // damage, grid class and size. Scale must return before ResetSpriteScale, which reads it.
    const float damage = CollisionDamage;
    const EntityGridCollisionClass gridClass = m_gridCollisionClass;
    const float scale = Scale;
    Variant = variant;
    LoadConfig();
    LoadConfigSprite();
    Scale = scale;
    ResetSpriteScale();
    m_gridCollisionClass = gridClass;
    CollisionDamage = damage;
}

Entity_Tear* Entity_Tear::SpawnCopy(Entity* spawner)
{
    const int32_t variant = GetTearVariantTraits(Variant).ScattersShots ? Variant : TearCopy;
    auto* copy = Entity_Tear::From(
        ActiveRoom().Spawn(EntTear, variant, Position, Velocity, spawner, SubType, m_dropRNG.GetSeed()));
    if (copy == nullptr)
        return nullptr;
    copy->SetHeight(Height);
    copy->FallingSpeed = FallingSpeed;
    copy->FallingAcceleration = FallingAcceleration;
    copy->HomingFriction = HomingFriction;
    // The current scale and damage become the copy's base values. HitIndices isn't copied, so
    // having been hit by this tear doesn't shield an entity from the copy.
    copy->SetScale(Scale);
    copy->SetTearFlags(TearFlags);
    copy->WaitFrames = WaitFrames;
    copy->TearIndex = TearIndex;
    copy->SetCollisionDamage(CollisionDamage);
    copy->Rotation = Rotation;
    copy->KnockbackMultiplier = KnockbackMultiplier;
    copy->SetDeadEyeIntensity(DeadEyeIntensity);
    copy->MultidimensionalTouched = MultidimensionalTouched;
    copy->ContinueVelocity = ContinueVelocity;
    return copy;
}

// Shared helpers.

Entity* Entity_Tear::GetParentPlayer() const
{
    Entity* parent = GetParent();
    return parent != nullptr && parent->Type == EntPlayer ? parent : nullptr;
}

Entity* Entity_Tear::GetOwnerPlayer() const
{
    Entity* parent = GetParent();
    if (parent == nullptr)
        return nullptr;
    if (parent->Type == EntPlayer)
        return parent;
    // A familiar's player is the familiar's own parent.
    if (parent->Type == EntFamiliar)
    {
        // The chain is followed one step only: a familiar whose parent is another familiar yields
        // null.
        Entity* owner = parent->GetParent();
        return owner != nullptr && owner->IsPlayer() ? owner : nullptr;
    }
    return nullptr;
}

void Entity_Tear::CopyColorTo(Entity& entity) const
{
    entity.SetColor(GetColor(), -1, 255, false, true);
}

void Entity_Tear::CopyMarksTo(Entity_Tear& tear) const
{
    tear.MultidimensionalTouched = MultidimensionalTouched;
    tear.FamiliarCopied = FamiliarCopied;
}
