#pragma once

#include <cstdint>

#include "animation/ColorMod.h"

// One frame of a layer track: a source rectangle of the spritesheet and its placement.
struct AnmLayerFrame
{
    float XCrop = 0.0f;
    float YCrop = 0.0f;
    float Width = 0.0f;
    float Height = 0.0f;
    float XPosition = 0.0f;
    float YPosition = 0.0f;
    float XScale = 1.0f;
    float YScale = 1.0f;
    float XPivot = 0.0f;
    float YPivot = 0.0f;
    int32_t Delay = 0;
    bool Visible = true;
    ColorMod Color;
    float Rotation = 0.0f;
    bool Interpolated = false;
    int32_t StartFrame = 0;
    int32_t EndFrame = 0;
};
