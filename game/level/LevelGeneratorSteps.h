#pragma once

#include "level/LevelGenerator.h"

// The steps between neighbouring cells, by door direction (left, up, right, down), which the
// generator's growth and its special rooms both walk.
namespace LevelGeneratorSteps {

constexpr LevelGenerator::Cell kSteps[4] = {{-1, 0}, {0, -1}, {1, 0}, {0, 1}};

inline LevelGenerator::Cell Add(LevelGenerator::Cell a, LevelGenerator::Cell b)
{
    return {a.X + b.X, a.Y + b.Y};
}

} // namespace LevelGeneratorSteps
