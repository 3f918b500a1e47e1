#pragma once

#include <cstdint>

// What the item draws need to know of the run and of its first player, filled by the caller
// before the draws. Defaults describe a normal run with nothing held and everything unlocked.
struct ItemDrawInput
{
    bool WaveRun = false;
    int32_t Challenge = 0;
    // The daily run's special-date id, 0 when none.
    int32_t DailySpecialDate = 0;
    // Null counts every achievement as unlocked.
    bool (*IsAchievementUnlocked)(int32_t achievement) = nullptr;

    // The first player holds the item that draws every collectible from a random pool.
    bool RandomPools = false;
    // The first player's trinkets forbid active items in collectible draws.
    bool NoActiveItems = false;
    // The first player holds an item that turns pill effects into their pairs.
    bool PillPairs = false;
    int32_t PlayerType = 0;
    // Half hearts.
    int32_t RedAndSoulHearts = 24;
    int32_t HeartContainers = 24;
    int32_t SoulHearts = 24;
};
