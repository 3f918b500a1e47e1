/*
 * Computes knock-back, ray count and bridge cell of a blast from the arguments alone, without any
 * stored state.
 */
#include "room/BlastMath.h"

#include <algorithm>
#include <cmath>

using ZIRK::Math::Vector2;

namespace BlastMath {

float MassScale(float mass, bool heaviest)
{
    if (heaviest && mass > 150.0f)
        return 0.005f;
    if (mass > 50.0f)
        return 0.015f;
    if (mass > 30.0f)
        return 0.2f;
    if (mass > 20.0f)
        return 0.5f;
    return 1.0f;
}

float BombPush(float reach, float distance, float mass, bool doubled)
{
    // Reach 100, distance 90 and mass 40 give 10 * 0.2 = 2. Beyond the reach the result turns
    // negative.
    const float push = std::min(reach - distance, 15.0f) * MassScale(mass, true);
    return doubled ? push * 2.0f : push;
}

int32_t BlastRayCount(float radius)
{
    // A radius of 75 gives 15 rays.
    return std::max(0, static_cast<int32_t>(std::ceil(radius * 8.0f / 40.0f)));
}

int32_t BridgeCell(const Vector2& blast, int32_t column, int32_t row, int32_t width, int32_t height)
{
    const float dx = 40.0f + static_cast<float>(column) * 40.0f - blast.X;
    const float dy = 120.0f + static_cast<float>(row) * 40.0f - blast.Y;
    // On a tie the step goes along the row axis.
    if (std::fabs(dx) > std::fabs(dy))
        column += dx > 0.0f ? 1 : -1;
    else
        row += dy > 0.0f ? 1 : -1;
    if (column < 0 || row < 0 || column >= width || row >= height)
        return -1;
    return column + row * width;
}

} // namespace BlastMath
