#include "pickups/Entity_Slot.h"

bool Entity_Slot::HandleCollision(Entity*, bool)
{
    return false;
}

