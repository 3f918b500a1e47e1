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

namespace {

using ZIRK::Math::Vector2;

Vector2 Between(const Vector2& from, const Vector2& to, float amount)
{
    return from + (to - from) * amount;
}

// The point at (x, y) of the quad, fractions of the way along its top and bottom, then down.
Vector2 PointAt(const Quad& quad, float x, float y)
{
    return Between(Between(quad.TopLeft, quad.TopRight, x), Between(quad.BottomLeft, quad.BottomRight, x), y);
}

} // namespace

Quad Quad::Part(const Cut& cut) const
{
    const float right = 1.0f - cut.Right;
    const float bottom = 1.0f - cut.Bottom;
    return Quad(PointAt(*this, cut.Left, cut.Top), PointAt(*this, right, cut.Top), PointAt(*this, cut.Left, bottom),
                PointAt(*this, right, bottom));
}

void Quad::Rotate(float radians, const Vector2& pivot)
{
    if (radians == 0.0f)
        return;
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    for (Vector2* corner : {&TopLeft, &TopRight, &BottomLeft, &BottomRight})
    {
        const float dx = corner->X - pivot.X;
        const float dy = corner->Y - pivot.Y;
        *corner = Vector2(pivot.X + dx * c - dy * s, pivot.Y + dy * c + dx * s);
    }
}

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
