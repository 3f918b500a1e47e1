#pragma once

#include <cstdint>

// Room transition types.
enum eTransition : int32_t
{
    TransitionTeleport = 3,
    TransitionRewind = 12,
    TransitionBossRoomStart = 15,
};

// The floor's state flags.
enum eLevelFlag : int32_t
{
    // Set by a hit on the player.
    LevelFlagDamaged = 5,
    LevelFlagCrawlSpace = 13,
};

// How a run ends: a death, or one of the endings with a scene of its own.
enum eEnding : int32_t
{
    EndingDeath = 1,
};

// Debug flags.
enum eDebugFlag : int32_t
{
    DebugFlagDrain = 10,
};

constexpr uint32_t kCurseOfTheMaze = 0x10;
