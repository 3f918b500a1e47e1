#include "familiars/Entity_Familiar.h"

bool Entity_Familiar::HandleCollision(Entity*, bool)
{
    return false;
}

