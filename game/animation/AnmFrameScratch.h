#pragma once

#include <vector>

#include "animation/AnmFrame.h"
#include "animation/AnmLayerFrame.h"

// Work buffers for expanding and combining the tracks of animation files. They grow to what
// the largest track needs, never past the frame limit, and are kept for a whole read.
struct AnmFrameScratch
{
    std::vector<AnmFrame> Root;
    std::vector<AnmFrame> Null;
    std::vector<AnmFrame> Spare;
    std::vector<AnmLayerFrame> Layer;
    std::vector<AnmLayerFrame> LayerSpare;
};
