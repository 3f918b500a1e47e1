#include "weapons/Entity_Projectile.h"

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
