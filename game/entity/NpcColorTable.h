#pragma once

#include <cstdint>

#include "animation/ColorMod.h"

// The constant colours of champions (24 rows) and of the alternative boss colours (23 rows).
// Several boss routines tint their spawns with boss rows too.
class NpcColorTable
{
public:
    static constexpr int32_t kChampionRows = 24;
    static constexpr int32_t kBossRows = 23;

    // The neutral colour for a row out of range.
    static ColorMod Champion(int32_t row);
    static ColorMod Boss(int32_t row);
};
