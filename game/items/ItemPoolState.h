#pragma once

#include <array>
#include <cstdint>
#include <vector>

// The pools' part of a saved run. The room blacklist is not kept.
struct ItemPoolState
{
    static constexpr int kPoolCount = 26;
    static constexpr int kPillColours = 14;

    std::array<std::vector<float>, kPoolCount> PoolWeights{};
    std::array<int32_t, kPoolCount> BibleUpgrades{};
    uint32_t StartSeed = 0;
    int32_t LastPool = 0;
    uint32_t PoolRngSeed = 0;
    uint32_t TrinketRngSeed = 0;
    float SpecialFactor = 1.0f;
    std::vector<bool> Removed;
    std::vector<bool> TrinketsAvailable;
    std::array<int32_t, kPillColours> PillEffects{};
    std::array<bool, kPillColours> PillsIdentified{};
};
