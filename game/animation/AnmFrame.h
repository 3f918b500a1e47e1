#pragma once

#include <cstdint>

#include "animation/ColorMod.h"

// One frame of a root or null track. Covers the ticks [StartFrame, EndFrame).
struct AnmFrame
{
    float XPosition = 0.0f;
    float YPosition = 0.0f;
    int32_t Delay = 0;
    bool Visible = true;
    float XScale = 1.0f;
    float YScale = 1.0f;
    ColorMod Color;
    float Rotation = 0.0f;
    bool Interpolated = false;
    int32_t StartFrame = 0;
    int32_t EndFrame = 0;
};
