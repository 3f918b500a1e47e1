#include "player/TemporaryEffects.h"

#include <algorithm>

void TemporaryEffects::AddCollectibleEffect(int32_t collectible)
{
    m_collectibles.push_back(collectible);
}

bool TemporaryEffects::HasCollectibleEffect(int32_t collectible) const
{
    return std::find(m_collectibles.begin(), m_collectibles.end(), collectible) != m_collectibles.end();
}

int32_t TemporaryEffects::GetCollectibleEffectNum(int32_t collectible) const
{
    return static_cast<int32_t>(std::count(m_collectibles.begin(), m_collectibles.end(), collectible));
}
