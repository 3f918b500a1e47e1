#include "player/Entity_Player.h"

// Not built yet: the linked second player's swap; answers that none happened.
bool Entity_Player::SwapWithSubPlayer()
{
    return false;
}
