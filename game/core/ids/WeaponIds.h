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
    TearHeavy = 11,
    TearHeavyBlood = 12,
    TearEyeShot = 20,
    TearBright = 22,
};

// Bomb variants the rooms name.
enum eBombVariant : int32_t
{
    BombGlowing = 8,
    // The kinds that play, look and explode differently, and the variants a player's bomb
    // takes from its items.
    BombNormal = 0,
    BombHeavy = 1,
    BombStill = 2,
    BombDropped = 3,
    BombChaser = 4,
    BombPoison = 5,
    BombPoisonBig = 6,
    BombTenWay = 7,
    BombPoop = 9,
    BombBig = 10,
    BombBurning = 11,
    BombLucky = 12,
};

// Bomb subtypes: a dropped bomb that came back from a pickup shows it.
enum eBombSubType : int32_t
{
    BombSubTypeReturned = 1,
};

// Tear subtypes that mark what made a tear: the satellites circling a guided tear, the guided
// tear a swing bats back.
enum eTearSubType : int32_t
{
    TearSubTypeSatellite = 1,
    TearSubTypeBattedGuided = 2,
};

// Enemy projectile variants the rooms name.
enum eProjectileVariant : int32_t
{
    ProjectileGlowing = 2,
    // The looks of the other shots, each with its own pop.
    ProjectileSpit = 0,
    ProjectileRock = 1,
    ProjectileBone = 3,
    ProjectileTear = 4,
    ProjectileSplatter = 5,
    ProjectileBlood = 6,
    ProjectileStreak = 7,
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
    // Trails its parent at a fixed distance.
    KnifeTrailing = 3,
    // One sweep of a club, made by a club's swing.
    KnifeSwing = 4,
};

// The other laser variants the beams tell apart, and the laser subtypes.
enum eLaserKind : int32_t
{
    // A short beam of fixed length whose hits widen like a cone.
    LaserCone = 4,
    LaserThinPath = 5,
    LaserWideBeam = 6,
    // Drawn only: it never hurts and never follows a path.
    LaserGuide = 7,
    LaserAuraBeam = 8,
    LaserPaleBeam = 9,
};
enum eLaserSubType : int32_t
{
    LaserSubTypeBeam = 0,
    LaserSubTypeDriftingRing = 1,
    LaserSubTypeFlyingRing = 2,
    LaserSubTypeFollowingRing = 3,
    // The light beam that joins two linked tears: it leaves no splash where it ends.
    LaserSubTypeLink = 4,
};

// The spots on a player that a fired laser starts from, by their row in the player's spot table.
enum eLaserSpot : int32_t
{
    MuzzleSpotHeld = 1,
    // Flickers now and then.
    MuzzleSpotFlicker = 2,
    MuzzleSpotHeldBeam = 3,
    MuzzleSpotMouth = 4,
    MuzzleSpotBack = 5,
    MuzzleSpotGuide = 6,
};

// The looks of a beam's impact effect, kept as the effect's subtype: a light beam's splash, a
// thick beam's glow, a burst's, a linked beam's, and the wide bouncing beam's.
enum eLaserImpactSubType : int32_t
{
    ImpactLight = 0,
    ImpactGlow = 1,
    ImpactBurst = 2,
    ImpactLinked = 3,
    ImpactBounce = 4,
};

// The knife variants that swing as clubs.
enum eKnifeClubVariant : int32_t
{
    KnifeClubBone = 1,
    KnifeClubOther = 2,
};
