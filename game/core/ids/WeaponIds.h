#pragma once

#include <cstdint>

// Tear variants the rooms name.
enum eTearVariant : int32_t
{
    // Drawn along their flight; they glow yellow and green.
    TearYellowGlow = 5,
    TearGreenGlow = 7,
    // The looks the player's tears take, the plain and blood forms of one look side by side.
    TearPlain = 0,
    TearBlood = 1,
    TearGrounded = 8,
    TearHeavy = 11,
    TearHeavyBlood = 12,
    TearEyeShot = 20,
    TearBright = 22,
    TearBone = 29,
    TearBeamBall = 35,
    TearBeamBallLaser = 37,
    TearBeamBallBomb = 38,
};

// Bomb variants the rooms name.
enum eBombVariant : int32_t
{
    BombGlowing = 8,
    // The variants a player's bomb takes from its items.
    BombPlain = 0,
    BombHeavy = 1,
    BombBig = 10,
    BombPoisonBig = 6,
    BombPoison = 5,
    BombBurning = 11,
    BombPoop = 9,
    BombTenWay = 7,
    BombLucky = 12,
};

// Enemy projectile variants the rooms name.
enum eProjectileVariant : int32_t
{
    ProjectileGlowing = 2,
};

// Laser variants the rooms name.
enum eLaserVariant : int32_t
{
    // The thick beam.
    LaserBeam = 1,
    // The thick beam of a single burst, as an active item fires it.
    LaserBurstBeam = 3,
};

// The kinds of weapon a player can hold at once; each indexes the player's WeaponTypes.
enum WeaponType : int32_t
{
    WeaponTypeNone = 0,
    WeaponTypeTears = 1,
    WeaponTypeBloodBeam = 2,
    WeaponTypeTechLaser = 3,
    WeaponTypeKnife = 4,
    WeaponTypeBombs = 5,
    WeaponTypeTargetMark = 6,
    WeaponTypeChargedBurst = 7,
    WeaponTypeGuidedTear = 8,
    WeaponTypeCircleLaser = 9,
    WeaponTypeSwingingKnife = 10,
};

// Knife subtypes the players' weapon code names.
enum eKnifeSubType : int32_t
{
    KnifeHeld = 0,
    // The knife of the ten-way burst, and the one the head does not turn to.
    KnifeLoose = 1,
};
