/*
 * Reduces an aim to one of four directions, as a unit vector or as a choice between four names; a
 * zero vector comes out as down in both.
 */
#include "player/AimAxis.h"

#include <cmath>

using ZIRK::Math::Vector2;

Vector2 MajorAxisWithSign(const Vector2& v)
{
    if (std::fabs(v.X) > std::fabs(v.Y))
        return Vector2(v.X >= 0.0f ? 1.0f : -1.0f, 0.0f);
    return Vector2(0.0f, v.Y >= 0.0f ? 1.0f : -1.0f);
}

const std::string& SelectDirectionalAnimName(const std::string& left, const std::string& up, const std::string& right,
                                             const std::string& down, float x, float y)
{
    // The result refers to one of the arguments, so it must not outlive a temporary passed in.
    if (std::fabs(x) > std::fabs(y))
        return x < 0.0f ? left : right;
    return y < 0.0f ? up : down;
}
