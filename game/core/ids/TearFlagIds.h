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
};

constexpr bool HasTearFlag(uint64_t flags, eTearFlagBit bit)
{
    return (flags & (1ull << bit)) != 0;
}
