#pragma once

#include <string>
#include <vector>

#include "ActorSpec.h"
#include "Canvas.h"
#include "ContentSet.h"

// The shared look of the menu screens: cream paper with torn edges and dark ink, a red
// marker for what is chosen. Helpers place cells by their top-left corner.
namespace MenuArt {

constexpr Rgba kPaper{236, 226, 204, 255};
constexpr Rgba kPaperEdge{176, 154, 122, 255};
constexpr Rgba kInk{54, 47, 45, 255};
constexpr Rgba kMarker{196, 58, 44, 255};
constexpr Rgba kFaint{54, 47, 45, 70};

// A sheet of paper with slightly torn edges, faint ruled lines and an ink-brown rim.
Canvas Paper(int width, int height, uint32_t seed, bool ruled);
// A hand-drawn ring around a box, for highlights.
Canvas Ring(int width, int height, Rgba colour);
// A filled tag with a rim.
Canvas Tag(int width, int height, Rgba fill);
// Seven-segment digit 0..9; 10 draws nothing, 11 a minus sign.
Canvas Digit(int value, int width, int height, Rgba colour);
// A small padlock.
Canvas Padlock(int size);
// A tick mark.
Canvas Tick(int size, Rgba colour);
// Words in plain capitals (letters and spaces) on a 5 x 7 grid, each mark scale pixels wide.
Canvas Lettering(const std::string& text, int scale, Rgba colour);

// A layer frame showing cell with its top-left corner at (x, y).
Frame Place(const Cell& cell, float x, float y, int delay = 1);
// An animation of length ticks whose root stays at the origin.
AnimationSpec Still(const std::string& name, bool loop, int length);
// Adds the actor with every track of each animation stretched to the longest one: a layer
// whose frames the game picks by index keeps one tick per frame, and the rest hold their
// last frame to the end.
void AddMenuActor(ContentSet& content, ActorSpec actor);

} // namespace MenuArt
