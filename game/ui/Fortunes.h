#pragma once

#include "Math/RNG.h"

// The line groups of the fortune and rule texts. Not built yet: no group is read.
class Fortunes
{
public:
    enum class Group
    {
        Fortunes = 0,
        Rules = 1,
    };

    bool Load(Group, const char*) { return false; }
    // Picks the lines; seeded by every run start.
    RNG Generator;
};
