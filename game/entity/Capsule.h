#pragma once

#include "Math/Vector2.h"

// The shape of an entity that is not a circle: a segment from EndA to EndB swept by a
// radius, which stands in for an ellipse with the given half axes.
struct Capsule
{
    ZIRK::Math::Vector2 Center;
    ZIRK::Math::Vector2 EndA;
    ZIRK::Math::Vector2 EndB;
    ZIRK::Math::Vector2 Direction;
    float Radius = 0.0f;
    float HalfLength = 0.0f;
};

// The capsule of an ellipse of half axes size x multipliers, rotated by rotation degrees
// about its centre. The segment runs along the longer axis.
Capsule MakeCapsule(const ZIRK::Math::Vector2& center, float size, const ZIRK::Math::Vector2& multipliers,
                    float rotation);

// True when the capsules overlap. separation then points the way b must move to leave a,
// its length the depth of the overlap; it is zero only when both shapes share one centre
// line point and their centres coincide.
bool CapsuleOverlap(const Capsule& a, const Capsule& b, ZIRK::Math::Vector2& separation);
