#pragma once

#include <cstdint>

// The ids the room's rules name: its clear awards, boss loot, shops and ambushes.

// Collectibles the clear awards and boss loot read or give.
enum eAwardCollectible : int32_t
{
    // Add chests to the ordinary award, copy it, add trinkets.
    CollectibleAwardChests = 134,
    CollectibleAwardCopies = 241,
    CollectibleAwardTrinkets = 479,
    // A second boss collectible to choose from.
    CollectibleBossChoice = 249,
    // The collectibles that fixed bosses leave once per run.
    CollectibleBossPrizeB = 96,
    CollectibleBossPrizeC = 99,
    CollectibleBossPrizeD = 50,
    CollectibleBossPrizeE = 100,
    CollectibleBossPrizeF = 73,
    CollectibleBossPrizeG = 207,
};

// Collectibles the minibosses leave.
enum eMinibossCollectible : int32_t
{
    CollectibleMinibossA = 42,
    CollectibleMinibossAChampion = 140,
    CollectibleMinibossBChampion = 45,
    CollectibleMinibossC = 37,
    CollectibleMinibossCChampion = 106,
    CollectibleMinibossD = 15,
    CollectibleMinibossDChampion = 129,
    CollectibleMinibossFChampion = 128,
    CollectibleMinibossG = 65,
    CollectibleSplitPrizeA = 293,
    CollectibleSplitPrizeB = 132,
};

// Trinkets the room's loot and deals read.
enum eAwardTrinket : int32_t
{
    // An angel's key piece becomes a collectible of the angel pool.
    TrinketAngelWildcard = 123,
    // Deals for one heart container.
    TrinketCheapDeals = 56,
};

// Music of cleared boss rooms, waves and ambushes.
enum eClearMusic : int32_t
{
    MusicBossVictory = 83,
    MusicBossVictoryAlternate = 97,
    MusicWaveLast = 23,
    MusicAmbushFight = 38,
    MusicAmbushWon = 92,
    MusicAmbushWonQueued = 35,
};

// Achievements the clear awards and boss deaths unlock.
enum eAwardAchievement : int32_t
{
    AchievementBossPrizeB = 25,
    AchievementBossPrizeC = 23,
    AchievementBossPrizeDE = 24,
    AchievementBossPrizeFG = 7,
    AchievementStageTwoBeaten = 13,
    AchievementStageFourBeaten = 14,
    AchievementStageElevenBeaten = 155,
    AchievementMinibossCard = 77,
    AchievementSplitPrize = 143,
};

// Bosses whose rooms pay a fixed collectible.
enum eAwardBossId : int32_t
{
    BossPrizeA = 38,
    BossPrizeB = 22,
    BossPrizeC = 21,
    BossPrizeD = 19,
    BossPrizeDE = 20,
    BossPrizeFirst = 9,
    BossPrizeLast = 12,
    // The boss of the last floor's big room.
    BossFinalRoom = 70,
};

// Minibosses and the angels whose deaths the room pays out.
enum eLootMonster : int32_t
{
    NpcMinibossA = 46,
    NpcMinibossB = 47,
    NpcMinibossC = 48,
    NpcMinibossD = 49,
    NpcMinibossF = 51,
    NpcMinibossG = 52,
    NpcAngelBossA = 271,
    NpcAngelBossB = 272,
};

// What the room-wide item effects read.
enum eRoomEffectItem : int32_t
{
    // Marks one enemy; its death alone pays out.
    CollectibleMarkEnemy = 530,
    // Varies the card fill's poop.
    CollectibleFillPoopSpecial = 543,
    // The card whose generator draws the fill.
    CardRoomFill = 45,
};

// The angel bosses' second look, whose bestiary sprite takes the darker sheets.
enum eAngelBossVariant : int32_t
{
    AngelBossVariantDark = 1,
};
