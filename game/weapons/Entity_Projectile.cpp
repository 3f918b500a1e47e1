#include "weapons/Entity_Projectile.h"

#include "core/ids/EntityTypeIds.h"
#include "core/ids/WeaponIds.h"
#include "entity/CollisionGroup.h"

namespace {

constexpr uint64_t kProjectileHitsEnemies = 1ull << 7;

} // namespace

uint32_t Entity_Projectile::GetCollisionGroups() const
{
    return CollisionGroup::EnemyProjectiles | (HitsEnemies() ? CollisionGroup::EnemyHittingProjectiles : 0u);
}

bool Entity_Projectile::HitsEnemies() const
{
    return (ProjectileFlags & kProjectileHitsEnemies) != 0;
}

bool Entity_Projectile::HandleCollision(Entity*, bool)
{
    return false;
}


void Entity_Projectile::ApplyProjectileShot(const ProjectileShot& shot)
{
    if (shot.SetsFall)
    {
        FallingSpeed = shot.FallingSpeed;
        FallingAccel = shot.FallingAccel;
    }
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
    if (Variant == ProjectileGlowing)
        return light.Give(EntityLight::Tint(1.0f, 0.1f, 1.0f, 1.0f), 1.0f, Position, 3.0f);
    return facts.LightingAlpha > 0.5f &&
           light.Give(EntityLight::Tint(1.0f, 1.0f, 1.0f, 0.4f), 0.1f, Position + PositionOffset, 0.0f);
}
