#pragma once

#include <cstdint>

// Fixed capacities of an animation file; the readers enforce them, everything else relies on them.
struct AnmLimits
{
    static constexpr uint32_t kSpritesheets = 64;
    static constexpr uint32_t kLayers = 64;
    static constexpr uint32_t kNulls = 64;
    static constexpr uint32_t kEvents = 16;
    static constexpr uint32_t kAnimations = 64;
    static constexpr uint32_t kLayerTracks = 64;
    static constexpr uint32_t kNullTracks = 64;
    static constexpr uint32_t kTriggers = 128;
    static constexpr uint32_t kFrames = 5000;
};
