/*
 * Holds the vector operations that need trigonometry, clamping or a change of length. Resized and
 * Clamped copy the object and run the in-place form on the copy, so the arithmetic sits in one
 * place. Degrees are converted to and from radians around the standard maths calls.
 */
#include "Math/Vector2.h"

#include <algorithm>
#include <cmath>

namespace ZIRK::Math {

namespace {

constexpr float kDegreesToRadians = 0.017453292f;
constexpr float kRadiansToDegrees = 57.295776f;

float ClampComponent(float value, float min, float max)
{
    // The lower bound is applied last, so it wins when min > max.
    return std::max(min, std::min(value, max));
}

} // namespace

Vector2 Vector2::FromAngle(float degrees)
{
    const float r = degrees * kDegreesToRadians;
    return Vector2(std::cos(r), std::sin(r));
}

void Vector2::Resize(float length)
{
    const float current = Length();
    // A zero vector has no direction to keep, so it stays zero whatever length is asked for.
    if (current > 0.0f)
    {
        const float factor = length / current;
        X *= factor;
        Y *= factor;
    }
}

Vector2 Vector2::Resized(float length) const
{
    Vector2 copy = *this;
    copy.Resize(length);
    return copy;
}

Vector2 Vector2::Rotated(float degrees) const
{
    const float r = degrees * kDegreesToRadians;
    const float c = std::cos(r);
    const float s = std::sin(r);
    // With Y downwards, positive degrees turn clockwise on screen: (1, 0) by 90 becomes about (0,
    // 1).
    return Vector2(X * c - Y * s, Y * c + X * s);
}

float Vector2::GetAngleDegrees() const
{
    return std::atan2(Y, X) * kRadiansToDegrees;
}

void Vector2::Lerp(const Vector2& target, float t)
{
    // t is not limited: 1.5 goes past the target by half the starting distance.
    X += (target.X - X) * t;
    Y += (target.Y - Y) * t;
}

void Vector2::Clamp(const Vector2& min, const Vector2& max)
{
    Clamp(min.X, min.Y, max.X, max.Y);
}

void Vector2::Clamp(float minX, float minY, float maxX, float maxY)
{
    X = ClampComponent(X, minX, maxX);
    Y = ClampComponent(Y, minY, maxY);
}

Vector2 Vector2::Clamped(const Vector2& min, const Vector2& max) const
{
    return Clamped(min.X, min.Y, max.X, max.Y);
}

Vector2 Vector2::Clamped(float minX, float minY, float maxX, float maxY) const
{
    Vector2 copy = *this;
    copy.Clamp(minX, minY, maxX, maxY);
    return copy;
}

Vector2 Vector2::Negate() const
{
    return Vector2(-X, -Y);
}

Vector2 Vector2::MultiplyComponents(const Vector2& other) const
{
    return Vector2(X * other.X, Y * other.Y);
}

} // namespace ZIRK::Math
