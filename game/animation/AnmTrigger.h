#pragma once

#include <cstdint>

// An event that fires when playback reaches the tick AtFrame.
struct AnmTrigger
{
    int32_t EventId = 0;
    int32_t AtFrame = 0;
};
