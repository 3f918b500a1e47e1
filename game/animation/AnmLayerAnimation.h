#pragma once

#include <cstdint>

#include "animation/AnmLayerFrame.h"

// The track of one layer inside one animation. Frames belong to the cache entry.
struct AnmLayerAnimation
{
    int32_t LayerId = -1;
    AnmLayerFrame* Frames = nullptr;
    uint32_t FrameCount = 0;
    bool Visible = true;
};
