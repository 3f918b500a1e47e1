#include "weapons/Entity_Tear.h"

bool Entity_Tear::HandleCollision(Entity*, bool)
{
    return false;
}

