#pragma once

#include <cstdint>

// Effect variants (entity type 1000).
enum eEffectVariant : int32_t
{
    EffectExplosion = 1,
    EffectBloodBurst = 2,
    EffectVerminBurst = 3,
    EffectRockGib = 4,
    // Blood, bone, gut and eye gibs by subtype 0 to 3.
    EffectGib = 5,
    EffectBloodSplat = 7,
    EffectPoof = 15,
    EffectSmallPoof = 16,
    EffectCrater = 18,
    EffectSplash = 22,
    EffectGreenCreep = 23,
    EffectRubble = 27,
    EffectFart = 34,
    EffectSpiderBurst = 38,
    EffectPoopBurst = 43,
    EffectFire = 51,
    EffectCreep = 53,
    EffectPullRing = 57,
    EffectPoopGib = 58,
    EffectRockChip = 59,
    EffectWormGib = 63,
    EffectEmber = 66,
    EffectTrapdoorMarker = 74,
    EffectWaterRipple = 99,
    EffectWhitePoopGlow = 112,

    // Dropped by a target marker; its blast is no bomb of a player.
    EffectFallingBomb = 31,
};

// Gib subtypes.
enum eGibSubType : int32_t
{
    GibBlood = 0,
    GibBone = 1,
    GibGut = 2,
    GibEye = 3,
};

// The creep effect variants that belong to the players.
constexpr bool IsPlayerCreepEffect(int32_t variant)
{
    switch (variant)
    {
    case 32: case 37: case 44: case 45: case 46: case 53: case 54: case 78: case 90: case 92: case 93:
        return true;
    default:
        return false;
    }
}

// Effects a blast puts out.
constexpr bool IsBlastFragileEffect(int32_t variant)
{
    return variant == 21 || variant == 33 || variant == EffectWormGib || variant == 64;
}
