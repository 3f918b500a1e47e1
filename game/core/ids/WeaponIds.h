#pragma once

#include <cstdint>

// Tear variants the rooms name.
enum eTearVariant : int32_t
{
    // Drawn along their flight; they glow yellow and green.
    TearYellowGlow = 5,
    TearGreenGlow = 7,
};

// Bomb variants the rooms name.
enum eBombVariant : int32_t
{
    BombGlowing = 8,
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
    WeaponNone = 0,
    WeaponTears = 1,
    WeaponBloodBeam = 2,
    WeaponTechLaser = 3,
    WeaponKnife = 4,
    WeaponBombs = 5,
    WeaponTargetMark = 6,
    WeaponChargedBurst = 7,
    WeaponGuidedTear = 8,
    WeaponCircleLaser = 9,
    WeaponSwingingKnife = 10,
};
