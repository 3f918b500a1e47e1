#pragma once

#include <cstdint>

// The room grid's measures that the pathfinder's searches and its runs share.
namespace PathfinderGrid {

constexpr float kCell = 40.0f;
constexpr int32_t kSearchFrames = 10;
constexpr float kTwoPi = 6.2831855f;
// Left, up, right, down: the order in which every walk takes the neighbours.
constexpr int kDirX[4] = {-1, 0, 1, 0};
constexpr int kDirY[4] = {0, -1, 0, 1};

} // namespace PathfinderGrid
