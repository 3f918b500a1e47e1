#include "pickups/Entity_Slot.h"

#include "entity/CollisionGroup.h"

uint32_t Entity_Slot::GetCollisionGroups() const
{
    return CollisionGroup::PickupsAndSlots;
}

bool Entity_Slot::HandleCollision(Entity*, bool)
{
    return false;
}

