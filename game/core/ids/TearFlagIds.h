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

    // The rest of the word, as the tears read it.
    TearFlagPassObstacles = 0,
    TearFlagPassEnemies = 1,
    TearFlagSeekTarget = 2,
    TearFlagSplitSideways = 6,
    TearFlagGrowInFlight = 7,
    TearFlagReturnToOwner = 8,
    TearFlagPierceWhileStronger = 9,
    TearFlagSideWave = 10,
    // No carrier acts on it; a familiar's copy of the player's tear still drops it.
    TearFlagInert = 11,
    TearFlagDetonate = 12,
    TearFlagDropOnLethalHit = 15,
    TearFlagCircleOwner = 16,
    TearFlagPauseAndRelaunch = 17,
    TearFlagCrossSplit = 18,
    TearFlagGridRebound = 19,
    TearFlagDwindle = 21,
    TearFlagPullEntities = 23,
    TearFlagWeaponBlast = 28,
    TearFlagSizeThrob = 25,
    TearFlagLoopPath = 26,
    TearFlagOrientByRotation = 27,
    TearFlagRightAngleTurns = 31,
    TearFlagHaloAura = 32,
    TearFlagDarkSlowTint = 33,
    TearFlagClusterBlast = 34,
    TearFlagStickAndDetonate = 35,
    TearFlagWrapAround = 36,
    TearFlagBeamOnHit = 37,
    TearFlagPickupOnHit = 38,
    TearFlagRideOwnerBeam = 40,
    TearFlagRarePickupOnHit = 42,
    TearFlagBroadWave = 44,
    TearFlagLastingConfusion = 45,
    TearFlagClingAndRepeat = 46,
    TearFlagSpawnAlliesOnHit = 47,
    TearFlagBreakObstacles = 48,
    TearFlagShardsOnLanding = 49,
    TearFlagEmpowerOnFirstHit = 50,
    TearFlagGildOnHit = 51,
    TearFlagSlayAndScatter = 52,
    TearFlagBeamsOnLanding = 53,
    TearFlagSlayOnContact = 54,
    TearFlagLinkNearestTear = 55,
    TearFlagTearsCollide = 56,
    TearFlagHoverMergeBurst = 57,
    TearFlagCarryLaser = 58,
    TearFlagBounceOffFloor = 59,
    TearFlagGuided = 60,
};

constexpr bool HasTearFlag(uint64_t flags, eTearFlagBit bit)
{
    return (flags & (1ull << bit)) != 0;
}

// The word of one tear flag.
constexpr uint64_t TearFlagBit(int32_t bit)
{
    return 1ull << bit;
}
