/*
 * Turns a free vector into an axis unit vector, and a direction index into its table entry.
 */
#include "Math/Directions.h"

#include <cmath>

using ZIRK::Math::Vector2;

namespace {

constexpr Vector2 kDirections[kDirectionCount] = {
    Vector2(-1.0f, 0.0f),
    Vector2(0.0f, -1.0f),
    Vector2(1.0f, 0.0f),
    Vector2(0.0f, 1.0f),
};

} // namespace

Vector2 SnapToMajorAxis(const Vector2& v)
{
    const float ax = std::fabs(v.X);
    const float ay = std::fabs(v.Y);
    if (ax > ay)
        return Vector2(v.X < 0.0f ? -1.0f : 1.0f, 0.0f);
    if (ay > ax)
        return Vector2(0.0f, v.Y < 0.0f ? -1.0f : 1.0f);
    // Reached on equal magnitudes, so (-3, 3) gives (0, 1), and on a NaN component, since both
    // comparisons then fail.
    return Vector2(0.0f, 1.0f);
}

Vector2 DirectionToVector(int direction)
{
    if (direction < 0 || direction >= kDirectionCount)
        return Vector2();
    return kDirections[direction];
}
