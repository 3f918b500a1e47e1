#pragma once

#include <cstdint>

// Room transition types.
enum eTransition : int32_t
{
    TransitionSlide = 0,
    TransitionFade = 1,
    TransitionSlowFade = 2,
    TransitionTeleport = 3,
    // The floor sent the player elsewhere than the door led.
    TransitionRedirected = 4,
    // Hands over a reward announced by a chime.
    TransitionChimedReward = 7,
    // Places the player on a floor exit point.
    TransitionExitPoint = 11,
    TransitionRewind = 12,
    // A teleport that hands over an item at its end.
    TransitionTeleportWithItem = 13,
    // Allowed while the stage fader runs.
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

// The run's state flags the final floors' wins set; the score's rush bonus reads them.
enum eRunWinFlag : int32_t
{
    RunFlagBossRushWon = 33,
    RunFlagStageNineWon = 40,
};

// Debug flags.
enum eDebugFlag : int32_t
{
    DebugFlagDrain = 10,
};

constexpr uint32_t kCurseOfTheMaze = 0x10;
