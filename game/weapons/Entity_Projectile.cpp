#include "weapons/Entity_Projectile.h"

bool Entity_Projectile::HandleCollision(Entity*, bool)
{
    return false;
}

