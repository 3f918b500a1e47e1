#pragma once

#include <cstdint>

// Achievements the code names.
enum eAchievement : int32_t
{
    AchievementBossColors = 3,
    AchievementAltRockCollectible = 10,
    AchievementTintedCollectible = 12,
    AchievementMoreBossColors = 33,
    AchievementSpecialDevilRoom = 34,
    // Two floors in a row without picking a heart, or without taking damage.
    AchievementNoHeartsTwice = 42,
    AchievementNoDamageTwice = 67,
    AchievementDevilDeals = 79,
    AchievementAltRockTrinket = 122,
    AchievementDevilMiniboss = 142,
    AchievementThreeWins = 322,
    AchievementQuickRestarts = 328,
    // Unlocks the rerun record kept when a run ends.
    AchievementRerun = 337,
    AchievementNoPlaceholders = 348,
    AchievementKeeperDrop = 364,
    AchievementThreeFriends = 387,

    // Earned by the items a player holds when its statistics are rebuilt.
    AchievementManyTearsUps = 378,
    AchievementFamiliarHorde = 355,
    AchievementFullFlyRing = 144,
    AchievementFullSpiderRing = 19,
    AchievementAngelPair = 58,
    AchievementAngelPairAlt = 370,
};

// Achievements the rooms name.
enum eRoomAchievement : int32_t
{
    AchievementSpecialRock = 323,
    AchievementShopVisits = 379,
    // Each raises the shop one level, to 2, 3, 4 and 5.
    AchievementShopLevelTwo = 151,
    AchievementShopLevelThree = 152,
    AchievementShopLevelFour = 153,
    AchievementShopLevelFive = 154,
};

// Achievements the effects give.
enum eEffectAchievement : int32_t
{
    AchievementDigSpotFirst = 390,
    AchievementDigSpotSecond = 391,
};

// Achievements the bestiary's kills give.
enum eBestiaryAchievement : int32_t
{
    AchievementBestiaryPlaceholderKills = 349,
    AchievementBestiaryThrowerKills = 356,
    AchievementBestiaryAngelKills = 373,
};

// Achievements the run's progress, the saves, the menus and the console name.
enum eProgressAchievement : int32_t
{
    AchievementFirstWin = 4,
    AchievementAllMiniBosses = 22,
    AchievementCollection = 69,
    AchievementPerfectCollection = 84,
    AchievementOldLast = 178,
    AchievementMerchantCoin = 191,
    AchievementReverseCard = 258,
    AchievementAllColumns = 276,
    AchievementFirstPlus = 277,
    AchievementVoidGate = 320,
    AchievementBestiary = 324,
    AchievementLowHealth = 329,
    AchievementEarnedPill = 332,
    AchievementComplete = 339,
    AchievementHardWave = 341,
    AchievementBigSprite = 361,
    AchievementLastStage = 366,
    AchievementSetWithTrinkets = 367,
    AchievementHardShared = 402,
    AchievementLast = 403,
    // The later rider on the seventh floor.
    AchievementAltRider = 66,
    // The two path prizes of the eleventh floor.
    AchievementUpperPath = 57,
    AchievementLowerPath = 78,
    AchievementFinalPath = 340,
    AchievementQuickFinish = 326,
    AchievementCleanFinish = 327,
    AchievementStageTwelveFirst = 338,
    AchievementStageTwelveSecond = 357,
    AchievementMostUnlocked = 235,
};
