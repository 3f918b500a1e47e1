#pragma once

#include "Math/Vector2.h"

// The four-direction table: 0 left, 1 up, 2 right, 3 down; -1 means no direction.
constexpr int kDirectionCount = 4;

// The unit vector of the dominant axis. Ties and the zero vector give (0, 1).
ZIRK::Math::Vector2 SnapToMajorAxis(const ZIRK::Math::Vector2& v);
// The direction table's vector; the zero vector for -1 or any index outside the table.
ZIRK::Math::Vector2 DirectionToVector(int direction);
