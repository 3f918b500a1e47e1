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

    // The player's controls and look.
    SeedPlayerCamouflage = 3,
    SeedReversedControls = 12,
    SeedInvisiblePlayer = 14,
    SeedBlackPlayer = 37,
    SeedSlipperyFloor = 52,
    SeedWhitePlayer = 53,
    SeedMoveAlsoShoots = 74,
    SeedMoveShootsBack = 75,
    SeedAxisOnly = 76,
    // Hurts that the player's update deals: standing still, every so often, late in the run.
    SeedStandingHurts = 26,
    SeedPeriodicHurt = 27,
    SeedLateHurt = 28,
    // Poop piles up where the player stands.
    SeedPoopTrail = 24,
    // The HUD: hidden whole, pocket item names hidden, card names and fronts hidden.
    SeedNoHud = 10,
    SeedHiddenPocketNames = 29,
    SeedHiddenCardNames = 30,
    // The starting state: 69 more coins, a giant or tiny first body, a mark worn from the start.
    SeedRichStart = 33,
    SeedGiantPlayer = 35,
    SeedTinyPlayer = 36,
    SeedMarkedPlayer = 46,
    // Co-op players: a joining one brings its own hearts and a leaving one takes its hearts along.
    SeedFreeCoPlayerHealth = 55,
};

// Special seeds' effects the rooms name.
// The collectible whose generator seeds the poop the trail seed lays.
enum eSeedCollectible : int32_t
{
    CollectiblePoopTrailSeeds = 36,
};

enum eRoomSeedEffect : int32_t
{
    // The floor's last boss room loses its doors.
    SeedSealedLastBoss = 71,
};
