#pragma once

#include "Math/Vector2.h"

namespace ZIRK::Graphics {

// Four corners in the order top-left, top-right, bottom-left, bottom-right.
class Quad
{
public:
    using Vector2 = ZIRK::Math::Vector2;

    Quad() = default;
    Quad(float left, float top, float right, float bottom)
        : TopLeft(left, top), TopRight(right, top), BottomLeft(left, bottom), BottomRight(right, bottom)
    {
    }
    Quad(const Vector2& topLeft, const Vector2& topRight, const Vector2& bottomLeft, const Vector2& bottomRight);
    Quad(const Vector2& position, const Vector2& size);

    // Turns every corner about the pivot; nothing for an angle of 0.
    void Rotate(float radians, const Vector2& pivot);
    // False when the quad lies wholly beyond one edge of the area of width by height.
    bool IsInside(float width, float height) const;

    Vector2 TopLeft;
    Vector2 TopRight;
    Vector2 BottomLeft;
    Vector2 BottomRight;
};

} // namespace ZIRK::Graphics
