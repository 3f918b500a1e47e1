#pragma once

#include <cstdint>

// Special seeds' effects.
enum eSeedEffect : int32_t
{
    SeedFloorCamouflageA = 4,
    SeedFloorCamouflageB = 6,
    SeedOldTV = 8,
    SeedGarbledNames = 9,
    SeedAllChampions = 13,
    SeedShadowEnemies = 15,
    SeedRepeatFloors = 16,
    SeedCharmAll = 17,
    SeedConfuseAll = 18,
    SeedFearAll = 19,
    SeedFearAlternating = 20,
    SeedCharmAndFearAll = 21,
    SeedMoreGibs = 23,
    SeedDrainBosses = 25,
    // Every tear glows.
    SeedGlowingTears = 38,
};

// Special seeds' effects the rooms name.
enum eRoomSeedEffect : int32_t
{
    // The floor's last boss room loses its doors.
    SeedSealedLastBoss = 71,
};
