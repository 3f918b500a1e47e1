#include "weapons/Entity_Knife.h"

bool Entity_Knife::HandleCollision(Entity*, bool)
{
    return false;
}

