#pragma once

#include <cstdint>

// The familiars with routines of their own (turret, locust keeper, seeded shooter, egg and
// spewer) and the items, effects and sounds their routines name.
enum eFamiliarFamilyKind : int32_t
{
    FamiliarSeededShooter = 119,
    FamiliarLocustKeeper = 122,
    FamiliarHatchingEgg = 124,
    FamiliarPoopLayer = 129,
    FamiliarPoisoningFollower = 112,
    FamiliarLocust = 43,
    // Reset on entering a room.
    FamiliarStillShooterA = 51,
    FamiliarStillShooterB = 95,
    FamiliarShotCounterA = 83,
    FamiliarShotCounterB = 86,
    FamiliarRuleWallWalker = 85,
    FamiliarRuleSecretFinder = 111,
    // Pay out by rules of their own when a room is cleared.
    FamiliarSpiderThrower = 52,
    FamiliarRuleStatusWanderer = 94,
    FamiliarPickupGambler = 82,
    // Free movers.
    FamiliarDamagingAura = 96,
    FamiliarAimingCircler = 110,
    FamiliarTrailingBreeder = 106,
    // Followers that act on their own.
    FamiliarHeartDropper = 25,
    FamiliarBoostDropper = 100,
    FamiliarBookCarrier = 51,
    FamiliarCloudCarrier = 95,
    FamiliarRoomGambler = 86,
    // Contact rules of their own.
    FamiliarRuleStatusWandererB = 113,
    FamiliarSparkLeaver = 105,
    FamiliarBurstingOrbital = 121,
    FamiliarFearChaser = 63,
    FamiliarMarkingOrbital = 117,
    FamiliarDeflector = 126,
    // Charge bars.
    FamiliarRuleChargedShooterA = 61,
    FamiliarRuleChargedShooterB = 108,
    FamiliarRuleDasher = 87,
};

enum eFamiliarFamilyItem : int32_t
{
    CollectibleTurretFourWay = 87,
    CollectibleTurretBackShot = 55,
    CollectibleTurretScatter = 229,
    CollectibleBeamUpgrade = 68,
    CollectibleBeamLength = 118,
    TrinketSpewerBoost = 106,
    CollectibleDropperBoost = 436,
};

enum eFamiliarFamilyEffect : int32_t
{
    EffectTurretMark = 30,
    EffectLocustTrailA = 53,
    EffectLocustTrailB = 45,
    EffectEggShell = 2,
    EffectEggShellSubType = 3,
    EffectDroppedHeart = 37,
    EffectDroppedBoost = 90,
    EffectContactSpark = 19,
};

enum eFamiliarFamilySound : int32_t
{
    SoundEggHatch = 237,
    SoundSpewerSwitch = 132,
    SoundSpewerSpew = 459,
};

// The player type whose blood beams stay short without the beam-length item.
enum eFamiliarFamilyPlayer : int32_t
{
    PlayerTypeShortBeams = 7,
};
