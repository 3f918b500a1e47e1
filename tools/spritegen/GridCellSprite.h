#pragma once

#include <string>
#include <vector>

#include "ActorSpec.h"

// Helpers shared by the drawings of the one-cell grid kinds: every frame is one 32-pixel cell
// centred on the grid cell.
namespace GridCellSprite {

constexpr int kCell = 32;

// An animation that shows the cells in turn, each for delay frames.
inline AnimationSpec Frames(const std::string& name, const std::vector<Cell>& cells, bool loop, int delay = 1)
{
    std::vector<Frame> frames;
    for (const Cell& cell : cells)
        frames.push_back(Show(cell, kCell * 0.5f, kCell * 0.5f, delay));
    AnimationSpec animation{name, loop, {At(0, 0, static_cast<int>(cells.size()) * delay)}};
    animation.layers = {LayerTrack{0, frames}};
    return animation;
}

inline AnimationSpec Still(const std::string& name, const Cell& cell, bool loop = true)
{
    return Frames(name, {cell}, loop);
}

// A one-layer actor over one sheet.
inline ActorSpec OneLayer(const std::string& path, const Sheet& sheet, const std::string& defaultAnimation)
{
    ActorSpec actor;
    actor.path = path;
    actor.sheets = {&sheet};
    actor.layers = {{"cell", 0}};
    actor.defaultAnimation = defaultAnimation;
    return actor;
}

} // namespace GridCellSprite
