#include "player/TemporaryEffects.h"

#include <algorithm>

void TemporaryEffects::AddCollectibleEffect(int32_t collectible)
{
    m_Collectibles.push_back(collectible);
}

bool TemporaryEffects::HasCollectibleEffect(int32_t collectible) const
{
    return std::find(m_Collectibles.begin(), m_Collectibles.end(), collectible) != m_Collectibles.end();
}
