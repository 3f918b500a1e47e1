/*
 * Builds four-cornered shapes, turns them about a point and tests them against a drawing area that
 * starts at 0, 0.
 */
#include "Graphics/Quad.h"

#include <cmath>
#include <initializer_list>

namespace ZIRK::Graphics {

Quad::Quad(const Vector2& topLeft, const Vector2& topRight, const Vector2& bottomLeft, const Vector2& bottomRight)
    : TopLeft(topLeft), TopRight(topRight), BottomLeft(bottomLeft), BottomRight(bottomRight)
{
}

Quad::Quad(const Vector2& position, const Vector2& size)
    : TopLeft(position),
      TopRight(position.X + size.X, position.Y),
      BottomLeft(position.X, position.Y + size.Y),
      BottomRight(position.X + size.X, position.Y + size.Y)
{
}

void Quad::Rotate(float radians, const Vector2& pivot)
{
    if (radians == 0.0f)
        return;
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    for (Vector2* corner : {&TopLeft, &TopRight, &BottomLeft, &BottomRight})
    {
        // Both offsets are taken before the corner is overwritten, as each new coordinate needs
        // both old ones. A quarter turn takes offset (1, 0) to (0, 1).
        const float dx = corner->X - pivot.X;
        const float dy = corner->Y - pivot.Y;
        *corner = Vector2(pivot.X + dx * c - dy * s, pivot.Y + dy * c + dx * s);
    }
}

// False only when all four corners lie on or beyond the same edge, so partial overlap counts as
// inside. With width 640, corners at X 640 to 700 give false.
bool Quad::IsInside(float width, float height) const
{
    const Vector2* corners[4] = {&TopLeft, &TopRight, &BottomLeft, &BottomRight};
    bool allRight = true;
    bool allLeft = true;
    bool allBelow = true;
    bool allAbove = true;
    for (const Vector2* corner : corners)
    {
        allRight = allRight && corner->X >= width;
        allLeft = allLeft && corner->X <= 0.0f;
        allBelow = allBelow && corner->Y >= height;
        allAbove = allAbove && corner->Y <= 0.0f;
    }
    return !(allRight || allLeft || allBelow || allAbove);
}

} // namespace ZIRK::Graphics
