#include "player/Entity_Player.h"

bool Entity_Player::HandleCollision(Entity*, bool)
{
    return false;
}
