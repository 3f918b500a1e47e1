#pragma once

#include <cstdint>

// Item pools the code names, by their index in the pools file.
enum eItemPool : int32_t
{
    PoolTreasure = 0,
    PoolBoss = 2,
    PoolShop = 1,
    PoolLibrary = 6,
    PoolAngel = 4,
    PoolWaveBoss = 17,
    // Not a pool: a book upgrade for every pool at once.
    PoolAll = 26,
};
