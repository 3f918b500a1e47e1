/*
 * A small value type with two floats, a set of inline arithmetic operations and some longer ones
 * defined out of line. Normalize, Resize, Lerp, Clamp and the compound operators change the object
 * itself; Normalized, Resized, Clamped and the plain operators leave it alone and return a new
 * vector. Lengths and distances all reduce to the same sum of squares.
 */
#pragma once

#include <cmath>

namespace ZIRK::Math {

// The 2-D float vector of positions, velocities, offsets and scales. Y grows downwards.
// Angles are in degrees.
class Vector2
{
public:
    constexpr Vector2() = default;
    constexpr Vector2(float x, float y) : X(x), Y(y) {}

    // Gives a unit vector: 0 degrees points right, and 90 points down to within rounding.
    static Vector2 FromAngle(float degrees);

    // The small operations are inline: the collision step runs them for every pair.
    float Length() const { return std::sqrt(X * X + Y * Y); }
    float LengthSquared() const { return X * X + Y * Y; }
    void Normalize()
    {
        const float length = Length();
        // A zero vector is left as it is, since dividing by its length would give NaN.
        if (length > 0.0f)
        {
            const float inverse = 1.0f / length;
            X *= inverse;
            Y *= inverse;
        }
    }
    Vector2 Normalized() const
    {
        Vector2 copy = *this;
        copy.Normalize();
        return copy;
    }
    void Resize(float length);
    Vector2 Resized(float length) const;
    float Dot(const Vector2& other) const { return X * other.X + Y * other.Y; }
    // Positive when other lies clockwise on screen from this vector: (1, 0) with (0, 1) gives 1.
    float Cross(const Vector2& other) const { return X * other.Y - Y * other.X; }
    float Distance(const Vector2& other) const { return (*this - other).Length(); }
    // Saves the square root, so compare it with a squared range: (3, 4) from the origin gives 25,
    // not 5.
    float DistanceSquared(const Vector2& other) const { return (*this - other).LengthSquared(); }
    Vector2 Rotated(float degrees) const;
    float GetAngleDegrees() const;
    void Lerp(const Vector2& target, float t);
    void Clamp(const Vector2& min, const Vector2& max);
    void Clamp(float minX, float minY, float maxX, float maxY);
    Vector2 Clamped(const Vector2& min, const Vector2& max) const;
    Vector2 Clamped(float minX, float minY, float maxX, float maxY) const;
    Vector2 Negate() const;
    Vector2 MultiplyComponents(const Vector2& other) const;

    Vector2 operator+(const Vector2& other) const { return Vector2(X + other.X, Y + other.Y); }
    Vector2 operator-(const Vector2& other) const { return Vector2(X - other.X, Y - other.Y); }
    Vector2 operator*(float factor) const { return Vector2(X * factor, Y * factor); }
    Vector2 operator/(float divisor) const { return Vector2(X / divisor, Y / divisor); }
    Vector2& operator+=(const Vector2& other)
    {
        X += other.X;
        Y += other.Y;
        return *this;
    }
    Vector2& operator*=(float factor)
    {
        X *= factor;
        Y *= factor;
        return *this;
    }
    // Compares exactly, so values that differ by rounding are unequal, and a NaN component makes a
    // vector unequal to itself.
    bool operator==(const Vector2& other) const { return X == other.X && Y == other.Y; }
    bool operator!=(const Vector2& other) const { return !(*this == other); }

    float X = 0.0f;
    float Y = 0.0f;
};

static_assert(sizeof(Vector2) == 8, "Vector2 is a plain pair of floats");

} // namespace ZIRK::Math
