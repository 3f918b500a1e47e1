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
