/*
 * Linear blends and their inverse; Remap chains InverseLerp, an optional clamp and a blend into
 * the output range.
 */
#include "Math/Interpolation.h"

#include <algorithm>

#include "System/Log.h"

namespace ZIRK::Math {

float Lerp(float a, float b, float t)
{
    return a + (b - a) * t;
}

Vector2 LerpVector2(const Vector2& a, const Vector2& b, float t)
{
    return Vector2(Lerp(a.X, b.X, t), Lerp(a.Y, b.Y, t));
}

float InverseLerp(float start, float end, float value)
{
    if (start == end)
        Log(LOG_ASSERT, "ZIRK::Math::InverseLerp: Start and End parameters cannot be the same!");
    return (value - start) / (end - start);
}

float Remap(float value, float inStart, float inEnd, float outStart, float outEnd, bool clamp)
{
    float t = InverseLerp(inStart, inEnd, value);
    if (clamp)
        t = std::clamp(t, 0.0f, 1.0f);
    // Remapping 5 from [0, 10] to [100, 200] has t = 0.5 and gives 150; a reversed output range
    // works too.
    return (outEnd - outStart) * t + outStart;
}

} // namespace ZIRK::Math
