#include "pickups/Entity_Pickup.h"

#include "entity/CollisionGroup.h"

uint32_t Entity_Pickup::GetCollisionGroups() const
{
    return CollisionGroup::PickupsAndSlots;
}

bool Entity_Pickup::HandleCollision(Entity*, bool)
{
    return false;
}

