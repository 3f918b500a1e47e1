#include "player/AimAxis.h"

#include <cmath>

using ZIRK::Math::Vector2;

Vector2 MajorAxisWithSign(const Vector2& v)
{
    if (std::fabs(v.X) > std::fabs(v.Y))
        return Vector2(v.X >= 0.0f ? 1.0f : -1.0f, 0.0f);
    return Vector2(0.0f, v.Y >= 0.0f ? 1.0f : -1.0f);
}
