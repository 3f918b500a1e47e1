#pragma once

#include <cstdint>

#include "Math/Vector2.h"

// One shockwave ring of the room; it runs while Age is below LifeSpan. The defaults place a
// short ring off the screen.
struct ShockwaveParams
{
    // The ring's centre in the world.
    ZIRK::Math::Vector2 Position{-150.0f, 0.0f};
    // The ring's radius in texture coordinates of the shockwave surface.
    float Time = 0.0f;
    float Strength = 0.01f;
    // Growth of Time per logic frame.
    float TimeDT = 0.1f;
    int32_t Age = 0;
    int32_t LifeSpan = 5;
};
