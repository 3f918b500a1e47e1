#include "weapons/Entity_Laser.h"

bool Entity_Laser::HandleCollision(Entity*, bool)
{
    return false;
}

