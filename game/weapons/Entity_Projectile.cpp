#include "weapons/Entity_Projectile.h"

namespace {

constexpr uint64_t kProjectileHitsEnemies = 1ull << 7;

} // namespace

bool Entity_Projectile::HitsEnemies() const
{
    return (ProjectileFlags & kProjectileHitsEnemies) != 0;
}

bool Entity_Projectile::HandleCollision(Entity*, bool)
{
    return false;
}

