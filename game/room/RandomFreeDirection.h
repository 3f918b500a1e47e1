#pragma once

#include "Math/Vector2.h"

class RNG;

// A short offset from position whose line, stretched sevenfold, is clear in the current room:
// up to 10 random tries, the last one kept when none is clear. Directions come from rng when
// given, else from the global generator. downward flattens the offset and pushes it down.
ZIRK::Math::Vector2 RandomFreeDirection(const ZIRK::Math::Vector2& position, bool downward, RNG* rng);
