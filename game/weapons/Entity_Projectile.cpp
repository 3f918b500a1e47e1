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

