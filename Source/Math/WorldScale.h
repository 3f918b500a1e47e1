#pragma once

#include "Math/Vector2.h"

// One world unit covers this many screen (game) pixels.
constexpr float kWorldToScreenScale = 0.65f;

// A distance on the screen expressed as a distance in the world.
ZIRK::Math::Vector2 ScreenToWorldScale(const ZIRK::Math::Vector2& screenDistance);
