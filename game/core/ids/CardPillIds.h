#pragma once

#include <cstdint>

// Pill effects that the run's health turns into their milder twin.
enum ePillEffect : int32_t
{
    PillHealthDown = 1,
    PillHealthDownMild = 5,
    PillContainersDown = 6,
    PillContainersUp = 7,
};
