#include "player/Entity_Player.h"

// Not built yet: the active items' uses; a use does nothing.
void Entity_Player::UseActiveItem(int32_t, bool, bool, bool, bool)
{
}

// Not built yet: the exchange of the two active slots; the slots stay as they are.
void Entity_Player::SwapActiveItems()
{
}

// Not built yet: the linked second player's swap; answers that none happened.
bool Entity_Player::SwapWithSubPlayer()
{
    return false;
}
