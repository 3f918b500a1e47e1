#pragma once

#include <cstdint>

// What the NPCs read of the run on every step and nothing changes while the room's entities
// update (the players' belongings and the special seeds can, so they are asked directly).
struct StepRules
{
    int32_t Challenge = 0;
    // The room's broken-watch state: 1 slows the room, 2 speeds it up.
    int32_t RoomWatchState = 0;
    bool RoomHasWater = false;
    // Debug flag n (1 and up) is bit n - 1.
    uint32_t DebugFlags = 0;

    bool HasDebugFlag(int32_t n) const { return n >= 1 && n <= 32 && ((DebugFlags >> (n - 1)) & 1u) != 0; }
};
