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
    FamiliarWallWalker = 85,
    FamiliarSecretFinder = 111,
};

enum eFamiliarFamilyItem : int32_t
{
    CollectibleTurretFourWay = 87,
    CollectibleTurretBackShot = 55,
    CollectibleTurretScatter = 229,
    CollectibleBeamUpgrade = 68,
    CollectibleBeamLength = 118,
    TrinketSpewerBoost = 106,
};

enum eFamiliarFamilyEffect : int32_t
{
    EffectTurretMark = 30,
    EffectLocustTrailA = 53,
    EffectLocustTrailB = 45,
    EffectEggShell = 2,
    EffectEggShellSubType = 3,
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
