#pragma once

#include <cstdint>

// Trinkets the code names.
enum eTrinket : int32_t
{
    TrinketAltRockFirst = 1,
    TrinketPoopLuck = 2,
    TrinketChampionLuck = 5,
    TrinketAngel = 7,
    TrinketDoubleCoins = 15,
    // Fewer hearts from drops, and coins rerolled by the floor's reroll.
    TrinketFewerHearts = 22,
    TrinketMoreHearts = 24,
    TrinketAltRockSecond = 32,
    TrinketAltRockFourth = 33,
    TrinketTintedHearts = 34,
    TrinketTintedKeys = 36,
    TrinketTintedBombs = 41,
    TrinketTintedExtra = 42,
    TrinketTintedPills = 44,
    TrinketTintedCards = 45,
    TrinketBarrelDrop = 50,
    TrinketGoldPoop = 52,
    TrinketRockHighlight = 62,
    TrinketLure = 68,
    TrinketCrawlSpace = 74,
    TrinketHeartRarerSometimes = 75,
    TrinketLongerStatus = 78,
    TrinketShopKey = 83,
    TrinketPoopFlies = 86,
    TrinketPoopBlast = 90,
    TrinketBlackPoopHeart = 91,

    // Gives a collectible after a drawn number of hits.
    TrinketGiftAfterHits = 97,

    // What bombs read: some turn back into pickups, leave sparks or drop another bomb.
    TrinketBombReturns = 63,
    TrinketBombSparks = 71,
    TrinketBombRefund = 73,
    // Wears out after three uses; the HUD draws its uses left.
    TrinketWornByHits = 20,
};

// Trinkets the tears ask about.
enum eTearTrinket : int32_t
{
    // Keeps a guided tear drawn at its turn.
    TrinketTurnedTears = 12,
};

// Trinkets the effects ask about.
enum eEffectTrinket : int32_t
{
    // Keeps its holder's feet out of enemy creep.
    TrinketCreepProof = 14,
    // Makes the players' creep larger.
    TrinketLargerCreep = 106,
};

// Trinkets whose tear flags are rows of the item rules.
enum eRuleTrinket : int32_t
{
    TrinketThrobbingTears = 9,
    TrinketWavingTears = 10,
    TrinketLoopingTears = 11,
    TrinketTurningTears = 26,
};
