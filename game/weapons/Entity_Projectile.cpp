/*
 * Sets up a projectile, applies a shot's settings to it, draws it and gives its light. Init puts
 * the fields back to their starting values, and ApplyProjectileShot partly adds to those, so it
 * has to come after Init. A projectile held in the air is drawn as a changing crop of its sprite,
 * any other through the base class. The flag word also decides the collision groups.
 */
#include "weapons/Entity_Projectile.h"

#include "Graphics/BlendMode.h"
#include "Graphics/PC/Manager.h"
#include "Math/RNG.h"
#include "Math/Random.h"
#include "core/LuaCallbacks.h"
#include "core/Run.h"
#include "core/WindowLayout.h"
#include "core/ids/WeaponIds.h"
#include "entity/CollisionGroup.h"

using ZIRK::Math::Vector2;

namespace {

constexpr float kStartHeight = -23.0f;
constexpr float kRandomUnit = 2.3283064e-10f;
// Held shots show a crop that changes every 30 rendered frames, the same for all of them.
constexpr int32_t kCropFrames = 30;
constexpr uint32_t kCropShiftMod = 30;
constexpr float kCropReach = 16.0f;

} // namespace

void Entity_Projectile::Init(int32_t type, int32_t variant, int32_t subtype, uint32_t seed)
{
    Entity::Init(type, variant, subtype, seed);
    m_gridCollisionClass = EntityGridCollisionClass::Bullet;
    // A slot that already holds this sprite file keeps it and skips the load.
    if (m_config != nullptr && !m_config->Anm2Path.empty() &&
        (!m_sprite.Loaded || m_sprite.Filename != m_config->Anm2Path))
        m_sprite.Load(m_config->Anm2Path, true);
    Height = kStartHeight;
    // kRandomUnit is 1 / 2^32, so a 32-bit random number becomes a share from 0 to 1 and the speed
    // lies between -0.1 and 0.1. A share of 0.75 gives 0.05.
    FallingSpeed = (static_cast<float>(Random()) * kRandomUnit - 0.5f) * 0.2f;
    FallingAccel = 0.0f;
    // Reset too, so a reused slot never shows its last shot's values to scripts.
    Damage = 0.0f;
    WiggleFrameOffset = 0;
    Scale = 1.0f;
    HomingStrength = 1.0f;
    CurvingStrength = 0.015f;
    Acceleration = 1.01f;
    ProjectileFlags = 0;
    m_animationCode = -1;
    m_laserReflectChecked = false;
    ChangeFlags = 0;
    ChangeVelocity = 0.0f;
    ChangeTimeout = 30;
    m_heldVelocity = Vector2();
    MaxHitPoints = 0.0f;
    if (Variant == ProjectileGlowing)
    {
        // Comes after the load, so the blend mode goes to the sprite now in use.
        if (AnmLayerState* layer = m_sprite.GetLayer(0))
            layer->BlendMode = ZIRK::Graphics::BlendMode(ZIRK::Graphics::BlendMode::MODE_ADDITIVE,
                                                         ZIRK::Graphics::g_GraphicsManager.GetPremultipliedAlpha());
    }
    LuaCallbacks::PostProjectileInit(this);
}

void Entity_Projectile::Render(const Vector2& offset)
{
    if (HasEntityFlags(EntityFlag::Frozen) && m_heldVelocity != Vector2())
    {
        const int32_t k = Run::ManagerFrameCount() / kCropFrames;
        RNG crop;
        // Frames 60 to 89 give k = 2, seed 201 and shift 2. The seed is odd for every k and so
        // never 0, and the remainder keeps the shift below 30.
        crop.SetSeed(static_cast<uint32_t>(k) * 100u + 1u, static_cast<uint32_t>(k) % kCropShiftMod);
        // Drawn one by one, as C++ does not fix the order in which call arguments are evaluated.
        const float f1 = crop.RandomFloat();
        const float f2 = crop.RandomFloat();
        const float f3 = crop.RandomFloat();
        const float f4 = crop.RandomFloat();
        m_lastRenderPosition = WorldToScreenPoint(Position + PositionOffset, true) + offset;
        m_sprite.Render(m_lastRenderPosition, Vector2(kCropReach * f1, kCropReach * f2),
                        Vector2(kCropReach * f3, kCropReach * f4));
    }
    else
    {
        Entity::Render(offset);
    }
    LuaCallbacks::PostProjectileRender(this, offset);
}

uint32_t Entity_Projectile::GetCollisionGroups() const
{
    return CollisionGroup::EnemyProjectiles | (HitsEnemies() ? CollisionGroup::EnemyHittingProjectiles : 0u);
}

bool Entity_Projectile::HitsEnemies() const
{
    return HasFlag(ProjectileHitsEnemies);
}

void Entity_Projectile::ApplyProjectileShot(const ProjectileShot& shot)
{
    // SetsFall replaces the random speed from Init; without it the modifiers below add to that
    // speed.
    if (shot.SetsFall)
    {
        FallingSpeed = shot.FallingSpeed;
        FallingAccel = shot.FallingAccel;
    }
    // Negative is up, so a modifier of -10 takes the starting -23 to -33, which is higher.
    Height += shot.HeightModifier;
    FallingSpeed += shot.FallingSpeedModifier;
    FallingAccel += shot.FallingAccelModifier;
    Scale = shot.Scale;
    ProjectileFlags |= shot.Flags;
    if (!shot.SetsSteering)
        return;
    HomingStrength = shot.HomingStrength;
    CurvingStrength = shot.CurvingStrength;
    Acceleration = shot.Acceleration;
    WiggleFrameOffset = shot.WiggleFrameOffset;
    ChangeFlags |= shot.ChangeFlags;
    ChangeVelocity = shot.ChangeVelocity;
    ChangeTimeout = shot.ChangeTimeout;
}

bool Entity_Projectile::GiveLight(const EntityLight::Facts& facts, EntityLight& light) const
{
    // Returns before the darkness test, so this kind lights bright rooms too, and from Position
    // without the PositionOffset the others add.
    if (Variant == ProjectileGlowing)
        return light.Give(EntityLight::Tint(1.0f, 0.1f, 1.0f, 1.0f), 1.0f, Position, 3.0f);
    return facts.LightingAlpha > 0.5f &&
           light.Give(EntityLight::Tint(1.0f, 1.0f, 1.0f, 0.4f), 0.1f, Position + PositionOffset, 0.0f);
}
