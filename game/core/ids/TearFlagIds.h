#pragma once

#include <cstdint>

// Bits of the tear-flag word that blasts and explosions read.
enum eTearFlagBit : int32_t
{
    TearFlagSlow = 3,
    TearFlagPoison = 4,
    TearFlagFreeze = 5,
    TearFlagCharm = 13,
    TearFlagConfuse = 14,
    TearFlagFear = 20,
    TearFlagFire = 22,
    TearFlagDoubleKnockback = 24,
    TearFlagTenWayBurst = 28,
    TearFlagPoopBurst = 29,
    TearFlagCoinAndCharm = 30,
    TearFlagMark = 39,
    TearFlagShrink = 41,
    TearFlagCreep = 43,

    // What bombs read besides.
    TearFlagPassObstacles = 0,
    TearFlagPassEnemies = 1,
    TearFlagSeekTarget = 2,
    TearFlagSplitSideways = 6,
    TearFlagReturnToOwner = 8,
    TearFlagPierceWhileStronger = 9,
    TearFlagSideWave = 10,
    TearFlagDetonate = 12,
    TearFlagCircleOwner = 16,
    TearFlagCrossSplit = 18,
    TearFlagPullEntities = 23,
    TearFlagWeaponBlast = 28,
    TearFlagClusterBlast = 34,
    TearFlagStickAndDetonate = 35,
    TearFlagRideOwnerBeam = 40,
    TearFlagBounceOffFloor = 59,
};

constexpr bool HasTearFlag(uint64_t flags, eTearFlagBit bit)
{
    return (flags & (1ull << bit)) != 0;
}
