#pragma once

#include <cstdint>

// The in-run overlay. The entity list feeds its boss bar.
class HUD
{
public:
    // -1 when no boss is shown, else the bosses' share of health left.
    float BossBarValue = -1.0f;
    // Countdowns that animate a drop and a rise of the bar.
    int32_t BossBarDropTimer = 0;
    int32_t BossBarRiseTimer = 0;
};
