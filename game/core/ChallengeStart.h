#pragma once

#include <cstdint>
#include <vector>

// What the run's challenge record gives the first player at the start; all empty outside a
// challenge. DailyKeyPieces is the daily run's flag that starts it with both key pieces.
struct ChallengeStart
{
    std::vector<int32_t> Items;
    std::vector<int32_t> Trinkets;
    int32_t Pill = -1;
    int32_t Card = 0;
    int32_t SoulHp = 0;
    int32_t BlackHp = 0;
    int32_t RedHp = 0;
    int32_t MaxHp = 0;
    int32_t Coins = 0;
    bool DailyKeyPieces = false;
    // Going down from the last floor gives the two key halves.
    bool LastFloorKeyHalves = false;
};
