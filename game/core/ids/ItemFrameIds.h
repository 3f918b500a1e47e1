#pragma once

#include <cstdint>

// Items, entities and sounds the per-frame item rules name besides those of PillIds.h.
enum eFrameRuleCollectible : int32_t
{
    CollectibleRuleFormBook = 36,
    CollectibleRuleLadder = 60,
    CollectibleRuleBombRain = 65,
    CollectibleRuleSlowMusic = 77,
    CollectibleRuleSkyStrike = 160,
    CollectibleRuleChargeShield = 326,
    CollectibleRuleDoubledSpiders = 439,
    CollectibleRuleRingLaser = 423,
    CollectibleRuleSpotLight = 425,
    CollectibleRuleChargedShot = 440,
    CollectibleRuleShootingMark = 447,
    CollectibleRuleCharmOrFear = 513,
    CollectibleRuleFreezeTouch = 546,
    // The waiting use that flashes the player grey while its timer runs.
    CollectibleRuleGreyWait = 130,
    CollectibleRuleBlackPowder = 420,
};

enum eFrameRuleTrinket : int32_t
{
    TrinketRuleTargetMark = 16,
    TrinketRuleLoosePoop = 25,
    TrinketRuleDarkBody = 69,
    TrinketRuleSpiderNest = 70,
    TrinketRuleLaserChain = 125,
};

enum eFrameRuleEntity : int32_t
{
    EffectRuleTargetMark = 29,
    EffectRuleSkyStrike = 19,
    EffectRuleShootingMark = 105,
    BombRuleRainVariant = 3,
    EffectRuleLadder = 8,
    KnifeRuleFormSubType = 3,
    LaserRuleRing = 8,
    LaserRuleRingSubType = 3,
    LaserRuleChain = 2,
    LaserRuleChainSubType = 4,
    // Familiars the laser chain leaves out.
    FamiliarRuleUnchainedA = 43,
    FamiliarRuleUnchainedB = 73,
};

enum eFrameRuleMisc : int32_t
{
    SoundRuleSpiderNest = 181,
    PlayerFormRuleKnife = 6,
    PlayerFormRuleBook = 9,
    // The boss whose room keeps the landing marks away.
    BossRuleNoMarks = 6,
};
