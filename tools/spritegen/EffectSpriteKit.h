#pragma once

#include <string>
#include <vector>

#include "ActorSpec.h"

// Layer 0 of an animation that shows the cells in turn, each for delay frames, pivoted at
// (xPivot, yPivot) inside its cell; scale is in percent, as the animation files keep it.
inline AnimationSpec CellAnimation(const std::string& name, const std::vector<Cell>& cells, bool loop, int delay,
                                   float xPivot, float yPivot, float scale = 100.0f)
{
    AnimationSpec animation{name, loop, {At(0, 0, delay * static_cast<int>(cells.size()))}};
    LayerTrack track{0, {}};
    for (const Cell& cell : cells)
    {
        Frame frame = Show(cell, xPivot, yPivot, delay);
        frame.xScale = scale;
        frame.yScale = scale;
        track.frames.push_back(frame);
    }
    animation.layers = {track};
    return animation;
}
