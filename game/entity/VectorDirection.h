#pragma once

#include "Math/Vector2.h"

namespace Vector {

// 0 left, 1 up, 2 right, 3 down: the sign of the larger component; ties go vertical.
int ToDirection(const ZIRK::Math::Vector2& v);

} // namespace Vector
