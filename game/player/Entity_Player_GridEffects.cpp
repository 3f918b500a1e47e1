#include <algorithm>

#include "core/NamedIds.h"
#include "player/Entity_Player.h"

int32_t Entity_Player::GetTrinketMultiplier() const
{
    return GetActiveItem() == GridDropIds::kCollectibleTrinketBoost ? 2 : 1;
}

void Entity_Player::SetTrailColor(const ColorMod& color, bool)
{
    m_trailColor = color;
}

void Entity_Player::AddHearts(int32_t halves)
{
    Hearts = std::clamp(Hearts + halves, 0, MaxHearts);
}
