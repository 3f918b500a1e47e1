#pragma once

#include <cstdint>

// The end-of-run score of a run, made afresh for every run. Not built yet: nothing is scored.
class ScoreSheet
{
public:
    // The deepest floor reached, and the run time when it was reached.
    int32_t DeepestStage = 0;
    int32_t DeepestStageType = 0;
    int32_t DeepestStageTime = 0;
    // How the run ended.
    int32_t Ending = 0;
};
