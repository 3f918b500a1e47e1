#pragma once

#include <cstdint>

#include "animation/AnmFrame.h"

// The track of one null point inside one animation. Frames belong to the cache entry.
struct AnmNullAnimation
{
    int32_t NullId = 0;
    bool Visible = true;
    AnmFrame* Frames = nullptr;
    uint32_t FrameCount = 0;
};
