#include "weapons/Entity_Tear.h"

#include "entity/CollisionGroup.h"

uint32_t Entity_Tear::GetCollisionGroups() const
{
    return CollisionGroup::TearsAndKnives;
}

bool Entity_Tear::HandleCollision(Entity*, bool)
{
    return false;
}

