#include "player/Entity_Player.h"

// Not built yet: the pill effects; a pill is used up and does nothing.
void Entity_Player::UsePill(int32_t, int32_t, uint32_t)
{
}
