#pragma once

#include <cstdint>

// Cutscenes of the cutscenes file the code names.
enum eCutscene : int32_t
{
    // Its layers show one of each pair, chosen by the run's start seed.
    CutsceneFirstEnding = 2,
};
