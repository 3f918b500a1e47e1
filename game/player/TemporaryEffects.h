#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The item effects a player has for the current room only. Not built yet: the collectibles
// whose effect is active, nothing more.
class TemporaryEffects
{
public:
    TemporaryEffects() { m_collectibles.reserve(kReserved); }

    void AddCollectibleEffect(int32_t collectible);
    bool HasCollectibleEffect(int32_t collectible) const;
    void ClearEffects() { m_collectibles.clear(); }

private:
    static constexpr size_t kReserved = 16;

    std::vector<int32_t> m_collectibles;
};
