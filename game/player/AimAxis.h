#pragma once

#include <string>

#include "Math/Vector2.h"

// The unit vector along the aim's larger axis with that axis' sign (a zero component counts as
// positive). Equal magnitudes go vertical and keep the sign of y, so a diagonal aim up and to
// the left points up, unlike SnapToMajorAxis, which sends every tie down.
ZIRK::Math::Vector2 MajorAxisWithSign(const ZIRK::Math::Vector2& v);

// The name for the stronger axis of (x, y); ties go to the vertical pair.
const std::string& SelectDirectionalAnimName(const std::string& left, const std::string& up, const std::string& right,
                                             const std::string& down, float x, float y);
