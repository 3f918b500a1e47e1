#pragma once

#include <cstdint>

// How one press fans out: shots, lanes and groups, and the half-angles they spread over.
struct MultiShotParams
{
    int32_t NumTears = 1;
    int32_t NumLanes = 1;
    float SpreadAngleTears = 0.0f;
    float SpreadAngleLaser = 0.0f;
    float SpreadAngleCircleLaser = 0.0f;
    float SpreadAngleKnife = 0.0f;
    int32_t NumGroups = 1;
    float GroupSpreadAngle = 0.0f;
    bool DiagonalPair = false;
};
