#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The item effects a player has for the current room only. Not built yet: the collectibles
// whose effect is active, without cooldowns; Update changes nothing.
class TemporaryEffects
{
public:
    TemporaryEffects() { m_collectibles.reserve(kReserved); }

    void AddCollectibleEffect(int32_t collectible);
    bool HasCollectibleEffect(int32_t collectible) const;
    int32_t GetCollectibleEffectNum(int32_t collectible) const;
    // The cooldown left of the collectible's effect; 0 while cooldowns are not kept.
    int32_t GetCollectibleEffectCooldown(int32_t) const { return 0; }
    void ClearEffects() { m_collectibles.clear(); }
    void Update() {}

private:
    static constexpr size_t kReserved = 16;

    std::vector<int32_t> m_collectibles;
};
