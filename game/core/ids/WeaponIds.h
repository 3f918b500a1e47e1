#pragma once

#include <cstdint>

// Tear variants the rooms name.
enum eTearVariant : int32_t
{
    // Drawn along their flight; they glow yellow and green.
    TearYellowGlow = 5,
    TearGreenGlow = 7,

    // The variants the tear's own code treats apart.
    TearRegular = 0,
    TearBlood = 1,
    TearTooth = 2,
    // Always explodes at its end.
    TearExplosive = 4,
    TearCoinSpin = 8,
    // Spins, kills what it touches and sticks in walls.
    TearRazor = 9,
    // Breaks enemy shots.
    TearShotBreaker = 10,
    // The variant of plain copies.
    TearCopy = 21,
    TearSlime = 26,
    // Leaves ink-dark droplets.
    TearDarkStone = 27,
    TearBone = 29,
    TearDarkTooth = 30,
    // What a first hit turns an empowered tear into.
    TearEmpowered = 32,
    // Blood streaks that leave red droplets.
    TearBloodStreak = 33,
    TearBloodStreakLarge = 34,
    TearBurstBlood = 36,
    // The trailing kinds that scatter shots at their end.
    TearTrailRed = 35,
    TearTrailLight = 37,
    TearTrailBomb = 38,
    // The last variant with a size step of its own; later ones play "Idle".
    TearLastSized = 38,
};

// Bomb variants the rooms name.
enum eBombVariant : int32_t
{
    BombGlowing = 8,
    // The kinds whose stuck tears blast harder.
    BombHeavy = 1,
    BombHeavyTwin = 2,
    BombStickyLarge = 6,
    BombLarge = 10,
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
    // The short light beam tears cast where they end.
    LaserLight = 2,
    // The thick beam of a single burst, as an active item fires it.
    LaserBurstBeam = 3,
};
