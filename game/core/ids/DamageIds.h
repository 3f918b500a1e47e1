#pragma once

#include <cstdint>

// The ids that a hit on a player, its death and its comebacks name.

enum eDamageCollectible : int32_t
{
    // The comebacks, in the order they are tried.
    CollectibleSpareLife = 11,
    CollectibleRiseAgain = 332,
    CollectibleManyLives = 81,
    CollectibleCoinFlipLife = 212,
    CollectibleSoulRevival = 161,
    CollectibleDarkRevival = 311,
    // What the rise-again comeback gives.
    CollectibleRiseAgainGift = 214,
    // Hits: immunities, caps and answers.
    CollectibleHitImmune = 276,
    CollectibleFireAndBlastProof = 223,
    CollectibleFireProof = 256,
    CollectibleHalfHeartHits = 108,
    CollectibleHitSlowsTime = 232,
    CollectibleLowHealthBoost = 122,
    CollectibleHitInvincibility = 58,
    CollectibleHitFlies = 148,
    CollectibleHitCharges = 156,
    CollectibleHitRage = 157,
    CollectibleHitCostumeEffect = 117,
    CollectibleHitEffect = 274,
    // Enemy deaths: the heal every thirteen kills and the charge every fifteen.
    CollectibleKillHeals = 62,
    CollectibleKillCharges = 520,
    CollectibleKillEffect = 411,
    CollectibleKillHealEffect = 93,
    CollectibleDeathMark = 530,
};

enum eDamageTrinket : int32_t
{
    TrinketRedHeartsFirst = 107,
    TrinketLongerInvincibility = 81,
    TrinketChanceRevival = 28,
    TrinketDarkRoomRevival = 23,
    TrinketKillEffectA = 58,
    TrinketKillEffectB = 60,
    TrinketKillEffectC = 118,
};

enum eDamageNullItem : int32_t
{
    NullItemHitsCostFull = 29,
    NullItemKillCostume = 40,
};

enum eDamagePlayerType : int32_t
{
    PlayerTypeRisen = 11,
    PlayerTypeDarkRisen = 12,
};

enum eDamageSeedEffect : int32_t
{
    SeedHitsIgnored = 73,
    SeedBabiesUntouchable = 55,
    SeedHitsCostFull = 47,
    SeedHitsKill = 48,
};

enum eDamageEffect : int32_t
{
    EffectPoofOut = 15,
    EffectLowHealthStain = 7,
    EffectBoneFragment = 35,
};

enum eDamageRoomType : int32_t
{
    // Dying here while holding the dark-room trinket earns its achievement.
    RoomTypeDarkRevival = 13,
};

enum eDamageAchievement : int32_t
{
    AchievementDarkRevival = 82,
};

enum eDamageSound : int32_t
{
    SoundPlayerHurt = 55,
    SoundBoneBreak = 462,
    SoundKillHeal = 157,
    SoundKillCharge = 170,
};

enum eDamageMusic : int32_t
{
    MusicDeath = 93,
    MusicAfterDeath = 8,
};
