#pragma once

#include <cstdint>

// The bits of an entity's 64-bit flag word. Each enumerator is the bit's mask, so several
// combine with | into a plain 64-bit mask. Every subsystem draws its bits from this one list.
enum class EntityFlag : uint64_t
{
    StatusImmune = 1ull << 0,         // no status effect takes hold
    SkipNextMovement = 1ull << 1,     // the next half-step movement only clears this bit
    Appearing = 1ull << 2,            // plays its appear sequence first
    FloorDecal = 1ull << 3,           // not updated; drawn into the floor surface
    NotTargetable = 1ull << 4,        // never a vulnerable enemy
    Frozen = 1ull << 5,
    Poisoned = 1ull << 6,
    Slowed = 1ull << 7,
    Charmed = 1ull << 8,
    Confused = 1ull << 9,
    GoldFrozen = 1ull << 10,
    Feared = 1ull << 11,
    Burning = 1ull << 12,
    WallDecal = 1ull << 13,           // drawn into the wall surface
    InterpolationUpdate = 1ull << 14, // a player's extra update on an interpolated pass
    InGravity = 1ull << 15,           // a player standing in a gravity cell this frame
    NoBloodSplat = 1ull << 16,
    KeepAfterDecal = 1ull << 17,      // updated despite FloorDecal, kept after being drawn
    NoKillNotify = 1ull << 18,        // its death is not reported to the players
    SpikeImmune = 1ull << 19,
    BossDeathHandled = 1ull << 20,    // no longer counted as a boss
    DontOverwrite = 1ull << 21,       // a full pool passes over it while it can
    SpidersOnDeath = 1ull << 22,
    Marked = 1ull << 23,
    Shrunk = 1ull << 24,
    NoDamageFlash = 1ull << 25,
    NoKnockback = 1ull << 26,
    SlipperyGround = 1ull << 27,
    CountsForKillStreak = 1ull << 28,
    Friendly = 1ull << 29,            // on the players' side
    NoCollisionPush = 1ull << 30,
    NoBossHealthCount = 1ull << 31,
    NoSpriteUpdate = 1ull << 32,
    GasOnDeath = 1ull << 33,
    Bleeding = 1ull << 34,
    NoHealthBar = 1ull << 35,
    DrawDuringDamageBlink = 1ull << 36,
    KeepOnRoomChange = 1ull << 37,
};

constexpr uint64_t operator|(EntityFlag a, EntityFlag b)
{
    return static_cast<uint64_t>(a) | static_cast<uint64_t>(b);
}

constexpr uint64_t operator|(uint64_t mask, EntityFlag flag)
{
    return mask | static_cast<uint64_t>(flag);
}
