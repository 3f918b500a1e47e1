/*
 * Gives names to raw numbers in two unscoped enums based on int32_t, so they compare with plain
 * integers without a cast. Each enum mixes several kinds of id, and a number can repeat across
 * kinds: 8 is both a sound and an item shape. Only the name's prefix tells them apart.
 */
#pragma once

#include <cstdint>

// Collectibles, trinkets and challenges the active item code names.
enum eActiveItemRef : int32_t
{
    ActiveRefBattery = 63,
    ActiveRefSlowCharger = 116,
    ActiveRefTwiceUser = 356,
    ActiveRefEmptyPainCharge = 205,
    ActiveRefQuarterCharge = 441,
    ActiveRefHeldTimed = 326,
    ActiveRefCountedCharge = 522,
    ActiveRefNoChargeA = 323,
    // The same number as ActiveRefHeldTimed, so item 326 answers to both names, and they cannot be
    // separate cases of one switch.
    ActiveRefNoChargeB = 326,
    ActiveRefSecondTimed = 164,
    ActiveRefKeepEffectA = 33,
    ActiveRefKeepEffectB = 58,
    ActiveRefNeverCopied = 427,
    ActiveRefJumpLikeDash = 130,
    ActiveRefSilentCancelA = 181,
    ActiveRefSilentCancelB = 338,
    ActiveRefCostumeState = 49,
    ActiveRefExtraCoinOutcomes = 46,
    ActiveRefExtraHurtCoin = 75,
    ActiveRefCardForPill = 251,
    ActiveRefPillForCard = 252,
    ActiveRefDisguisedSkip = 475,
    ActiveRefTwoFliesA = 73,
    ActiveRefTwoFliesB = 207,
    ActiveTrinketChargeStatsA = 100,
    ActiveTrinketChargeStatsB = 101,
    ActiveTrinketDropOnUse = 122,
    ActiveTrinketAlsoTeleport = 4,
    ActiveTrinketLuckyDraw = 22,
    ActiveTrinketNearlyFull = 3,
    ActiveTrinketClearLuck = 72,
    ActiveTrinketTeleportItem = 44,
    // Challenges 32, 25 and 30 are also named in ChallengeIds.h, so a renumbering has to reach
    // both.
    ActiveChallengeRandomActive = 32,
    ActiveChallengeNoRedHearts = 25,
    ActiveChallengeFearHurt = 30,
};

// Sounds, effects and other ids of the active items.
enum eActiveItemAsset : int32_t
{
    ActiveSoundBattery = 170,
    ActiveSoundChargeStep = 171,
    ActiveSoundChargeFull = 218,
    ActiveSoundHeal = 157,
    ActiveSoundSoul = 119,
    ActiveSoundPlain = 34,
    ActiveSoundChime = 8,
    ActiveSoundRoar = 175,
    ActiveSoundBlast = 33,
    ActiveSoundCoinSlam = 137,
    ActiveEffectBatterySpark = 48,
    ActiveAchievementPiercingUse = 389,
    ActiveBookUseItem = 35,
    ActiveItemShapeLargeFirst = 8,
    ActiveItemShapeLargeLast = 12,
    ActiveRoomTypeNoDoubleClear = 17,
};
