#include "pickups/Entity_Text.h"

bool Entity_Text::HandleCollision(Entity*, bool)
{
    return false;
}

