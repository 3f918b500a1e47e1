#pragma once

#include <cstdint>

// The run's difficulty, as the run record and the step facts hold it.
enum eDifficulty : int32_t
{
    DifficultyNormal = 0,
    DifficultyHard = 1,
    DifficultyWave = 2,
    DifficultyWaveHard = 3,
};

// The wave modes, where floors are waves of rooms and the shop and awards follow their own tables.
constexpr bool IsWaveDifficulty(int32_t difficulty)
{
    return difficulty == DifficultyWave || difficulty == DifficultyWaveHard;
}
