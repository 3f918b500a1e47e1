/*
 * Reduces a vector to one of four directions by comparing the sizes of its components.
 */
#include "entity/VectorDirection.h"

#include <cmath>

namespace Vector {

int ToDirection(const ZIRK::Math::Vector2& v)
{
    if (std::fabs(v.X) > std::fabs(v.Y))
        return v.X < 0.0f ? 0 : 2;
    // Ties and the zero vector end here: (-4, 4) and (0, 0) both give 3.
    return v.Y < 0.0f ? 1 : 3;
}

} // namespace Vector
