// The rules of ItemFrameRules.h that reach into enemy shots. Apart from the player's own files,
// since the shots' own code looks at the players.
#include "player/ItemFrameRules.h"

#include "weapons/Entity_Projectile.h"

namespace ItemFrameRules {

void SlowShotOnce(Entity& entity)
{
    auto* shot = entity.ToProjectile();
    if (shot == nullptr || shot->HasFlag(ProjectileSlowed))
        return;
    shot->Velocity = shot->Velocity * 0.5f;
    shot->AddProjectileFlags(ProjectileFlag(ProjectileSlowed));
}

} // namespace ItemFrameRules
