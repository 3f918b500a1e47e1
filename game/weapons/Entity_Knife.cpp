#include "weapons/Entity_Knife.h"

#include "entity/CollisionGroup.h"

uint32_t Entity_Knife::GetCollisionGroups() const
{
    return CollisionGroup::TearsAndKnives;
}

bool Entity_Knife::HandleCollision(Entity*, bool)
{
    return false;
}

