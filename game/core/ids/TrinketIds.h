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

// Trinkets the stats read.
enum eStatTrinket : int32_t
{
    TrinketShotSpeedUp = 27,
    TrinketDamageUp = 35,
    TrinketSpeedUp = 37,
    TrinketFireRateUp = 39,
    // Each brings a familiar of its own while held.
    TrinketFamiliarA = 54,
    TrinketFamiliarB = 57,
    // Doubles the tears' height and halves their fall.
    TrinketLongFlight = 65,
    // Longer range for slower shots.
    TrinketLongSlowShots = 66,
    // Adds damage for each held item of its set and for the set's two trinkets.
    TrinketSetReward = 80,
    // Stretches each stat's gain past its base value by a third, once per trinket multiplier.
    TrinketStatStretch = 92,
};

// Trinkets the floor's layout reads.
enum eFloorTrinket : int32_t
{
    // Gives the treasure room a chance of its special layouts.
    TrinketSpecialTreasure = 82,
    // Adds a second secret room.
    TrinketSecondSecretRoom = 102,
    // Keep the shop and the treasure room on the two stages past the sixth.
    TrinketShopLaterStages = 110,
    TrinketTreasureLaterStages = 111,
    // Turns the treasure room to its alternate layouts.
    TrinketTreasureAltLayouts = 112,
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
