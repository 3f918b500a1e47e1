#pragma once

#include "Math/Vector2.h"

namespace ZIRK::Math {

float Lerp(float a, float b, float t);
Vector2 LerpVector2(const Vector2& a, const Vector2& b, float t);
// Where value lies between start and end: 0 at start, 1 at end. Equal bounds are an
// error that is logged; the division then yields an infinity or NaN.
float InverseLerp(float start, float end, float value);
// Maps value from [inStart, inEnd] onto [outStart, outEnd]; clamp keeps it inside.
float Remap(float value, float inStart, float inEnd, float outStart, float outEnd, bool clamp);

} // namespace ZIRK::Math
