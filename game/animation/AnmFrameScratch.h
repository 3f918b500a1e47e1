#pragma once

#include <vector>

#include "animation/AnmFrame.h"
#include "animation/AnmLayerFrame.h"
#include "animation/AnmLimits.h"

// Fixed work buffers for expanding and combining the tracks of animation files, made once per read.
struct AnmFrameScratch
{
    AnmFrameScratch()
        : Root(AnmLimits::kFrames), Null(AnmLimits::kFrames), Spare(AnmLimits::kFrames),
          Layer(AnmLimits::kFrames), LayerSpare(AnmLimits::kFrames)
    {
    }

    std::vector<AnmFrame> Root;
    std::vector<AnmFrame> Null;
    std::vector<AnmFrame> Spare;
    std::vector<AnmLayerFrame> Layer;
    std::vector<AnmLayerFrame> LayerSpare;
};
