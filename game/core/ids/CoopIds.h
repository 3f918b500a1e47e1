#pragma once

#include <cstdint>

// The co-op babies' skins that carry a behaviour of their own (the index of the baby record).
enum eBabySkinId : int32_t
{
    BabySkinSpiderNest = 0,
    BabySkinHeartGift = 1,
    BabySkinKeptFamiliarA = 2,
    BabySkinDripping = 3,
    BabySkinPull = 5,
    BabySkinBomber = 6,
    BabySkinSpiderBurst = 9,
    BabySkinSparks = 10,
    BabySkinAnyGift = 14,
    BabySkinCoinGift = 15,
    BabySkinBombGift = 19,
    BabySkinFlyGift = 22,
    BabySkinSoulGift = 23,
    BabySkinShadowHearts = 27,
    BabySkinSharedContainer = 28,
    BabySkinEternalGift = 29,
    BabySkinSoulHeart = 30,
    BabySkinDamageBoost = 31,
    BabySkinFireDelayBoost = 32,
    BabySkinSpeedBoost = 33,
    BabySkinShotBoost = 34,
    BabySkinLuckBoost = 35,
    BabySkinShrink = 36,
    BabySkinGrow = 37,
    BabySkinLentTrinketA = 38,
    BabySkinGrantA = 39,
    BabySkinGrantB = 40,
    BabySkinGrantC = 41,
    BabySkinFullHeal = 42,
    BabySkinGrantD = 43,
    BabySkinGrantE = 45,
    BabySkinCardGift = 46,
    BabySkinAura = 47,
    BabySkinAllBoosts = 48,
    BabySkinLentTrinketB = 49,
    BabySkinGrantF = 50,
    BabySkinGrantG = 51,
    BabySkinGrantH = 52,
    BabySkinGrantI = 53,
    BabySkinFlyKeeper = 55,
    BabySkinKeptFamiliarB = 56,
    BabySkinTethered = 58,
};

// The collectibles whose effect the granting skins lend the first player.
enum eBabyGrantCollectible : int32_t
{
    BabyGrantA = 20,
    BabyGrantB = 248,
    BabyGrantC = 206,
    BabyGrantD = 122,
    BabyGrantE = 214,
    BabyGrantF = 411,
    BabyGrantG = 34,
    BabyGrantH = 64,
    BabyGrantI = 215,
};

// Entities the co-op players and their feet make.
enum eCoopEntityId : int32_t
{
    CoopEffectFootprint = 7,
    CoopEffectSplash = 99,
    CoopEffectRedCreep = 37,
    CoopEffectSparkle = 46,
    CoopEffectTether = 114,
    CoopEffectTrail = 111,
    CoopEffectSmallPoof = 16,
    CoopBombTroll = 3,
    CoopPickupHeart = 10,
    CoopPickupCoin = 20,
    CoopPickupBomb = 40,
    CoopHeartSoulSubtype = 2,
    // The droplets a splash scatters and the poofs a swapped player's trail leaves.
    CoopSplashDropletSubtype = 1,
    CoopTrailPoofSubtype = 10,
    CoopFamiliarLinkedBody = 900,
    CoopFamiliarOrbitGuide = 62,
    CoopFamiliarKeptChild = 33,
    CoopFamiliarSkipA = 67,
    CoopFamiliarSkipB = 68,
    CoopGrabbingNpc = 213,
    CoopCardGift = 20,
};
