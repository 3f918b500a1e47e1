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

    // Fractions of a quad cut off each of its sides: of its width on the left and right (the
    // sides of TopLeft and TopRight), of its height on the top and bottom.
    struct Cut
    {
        float Left = 0.0f;
        float Top = 0.0f;
        float Right = 0.0f;
        float Bottom = 0.0f;
    };

    // What is left of the quad after the cut, every corner interpolated between the old ones.
    Quad Part(const Cut& cut) const;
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
