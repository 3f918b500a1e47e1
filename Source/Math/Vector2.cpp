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

float Vector2::Length() const
{
    return std::sqrt(X * X + Y * Y);
}

float Vector2::LengthSquared() const
{
    return X * X + Y * Y;
}

void Vector2::Normalize()
{
    const float length = Length();
    if (length > 0.0f)
    {
        const float inverse = 1.0f / length;
        X *= inverse;
        Y *= inverse;
    }
}

Vector2 Vector2::Normalized() const
{
    Vector2 copy = *this;
    copy.Normalize();
    return copy;
}

void Vector2::Resize(float length)
{
    const float current = Length();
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

float Vector2::Dot(const Vector2& other) const
{
    return X * other.X + Y * other.Y;
}

float Vector2::Cross(const Vector2& other) const
{
    return X * other.Y - Y * other.X;
}

float Vector2::Distance(const Vector2& other) const
{
    return (*this - other).Length();
}

float Vector2::DistanceSquared(const Vector2& other) const
{
    return (*this - other).LengthSquared();
}

Vector2 Vector2::Rotated(float degrees) const
{
    const float r = degrees * kDegreesToRadians;
    const float c = std::cos(r);
    const float s = std::sin(r);
    return Vector2(X * c - Y * s, Y * c + X * s);
}

float Vector2::GetAngleDegrees() const
{
    return std::atan2(Y, X) * kRadiansToDegrees;
}

void Vector2::Lerp(const Vector2& target, float t)
{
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

Vector2& Vector2::operator+=(const Vector2& other)
{
    X += other.X;
    Y += other.Y;
    return *this;
}

Vector2& Vector2::operator*=(float factor)
{
    X *= factor;
    Y *= factor;
    return *this;
}

} // namespace ZIRK::Math
