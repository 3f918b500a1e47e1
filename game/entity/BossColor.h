#pragma once

#include <cstdint>

// One colour variant of a boss.
struct BossColor
{
    int32_t Index = -1;
    float Scale = 1.0f;
    float HitPointFactor = 1.0f;
};
