#include "player/Entity_Player.h"

#include <algorithm>

bool Entity_Player::HandleCollision(Entity*, bool)
{
    return false;
}

bool Entity_Player::HasCollectible(int32_t collectible) const
{
    return collectible >= 0 && collectible < kCollectibleCount && CollectibleNum[collectible] > 0;
}

bool Entity_Player::HasTrinket(int32_t trinket) const
{
    return trinket > 0 && std::find(std::begin(Trinkets), std::end(Trinkets), trinket) != std::end(Trinkets);
}

int32_t Entity_Player::GetActiveItem(int32_t slot) const
{
    return slot >= 0 && slot < kActiveSlots ? ActiveItems[slot] : 0;
}

void Entity_Player::AddBlueFlies(int32_t, const ZIRK::Math::Vector2&, Entity*)
{
}
