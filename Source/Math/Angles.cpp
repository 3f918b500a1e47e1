/*
 * Wraps degree angles into one turn around zero and blends two of them across the 180 seam.
 */
#include "Math/Angles.h"

#include <cmath>

float NormalizeAngle(float degrees)
{
    if (std::fabs(degrees) > 360.0f)
        degrees = std::fmod(degrees, 360.0f);
    if (degrees > 180.0f)
        degrees -= 360.0f;
    else if (degrees < -180.0f)
        degrees += 360.0f;
    return degrees;
}

float LerpAngle(float from, float to, float t)
{
    from = NormalizeAngle(from);
    to = NormalizeAngle(to);
    if (std::fabs(from - to) > 180.0f)
    {
        // From 170 to -170, to becomes 190, so t = 0.5 gives 180.
        if (from < to)
            from += 360.0f;
        else
            to += 360.0f;
    }
    return NormalizeAngle(from + (to - from) * t);
}
