#include "pickups/Entity_Pickup.h"

bool Entity_Pickup::HandleCollision(Entity*, bool)
{
    return false;
}

