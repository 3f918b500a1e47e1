#include "entity/Capsule.h"

#include <algorithm>
#include <cmath>

using ZIRK::Math::Vector2;

namespace {

constexpr float kDegreesToRadians = 0.017453292f;
// Below this the segments (or the two centres) count as touching in one point.
constexpr float kCoincident = 1.0e-6f;

float Clamp01(float value)
{
    return std::clamp(value, 0.0f, 1.0f);
}

// Parameters s and t of the closest points a0 + s (a1 - a0) and b0 + t (b1 - b0) of two
// segments, each of which may have length zero.
void ClosestSegmentParameters(const Vector2& a0, const Vector2& a1, const Vector2& b0, const Vector2& b1, float& s,
                              float& t)
{
    const Vector2 da = a1 - a0;
    const Vector2 db = b1 - b0;
    const Vector2 r = a0 - b0;
    const float aa = da.Dot(da);
    const float bb = db.Dot(db);
    const float rb = db.Dot(r);
    s = 0.0f;
    t = 0.0f;
    if (aa <= kCoincident && bb <= kCoincident)
        return;
    if (aa <= kCoincident)
    {
        t = Clamp01(rb / bb);
        return;
    }
    const float ra = da.Dot(r);
    if (bb <= kCoincident)
    {
        s = Clamp01(-ra / aa);
        return;
    }
    const float ab = da.Dot(db);
    const float denominator = aa * bb - ab * ab;
    // Parallel segments: any s will do; the clamps below settle t.
    s = denominator > kCoincident ? Clamp01((ab * rb - ra * bb) / denominator) : 0.0f;
    t = (ab * s + rb) / bb;
    if (t < 0.0f)
    {
        t = 0.0f;
        s = Clamp01(-ra / aa);
    }
    else if (t > 1.0f)
    {
        t = 1.0f;
        s = Clamp01((ab - ra) / aa);
    }
}

} // namespace

Capsule MakeCapsule(const Vector2& center, float size, const Vector2& multipliers, float rotation)
{
    const float rx = multipliers.X * size;
    const float ry = multipliers.Y * size;
    const float angle = rotation * kDegreesToRadians;
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    Capsule capsule;
    capsule.Center = center;
    if (rx > ry)
    {
        capsule.Radius = ry;
        capsule.HalfLength = rx - ry;
        capsule.Direction = Vector2(c, s);
    }
    else
    {
        capsule.Radius = rx;
        capsule.HalfLength = ry - rx;
        capsule.Direction = Vector2(s, c);
    }
    const Vector2 half = capsule.Direction * capsule.HalfLength;
    capsule.EndA = center - half;
    capsule.EndB = center + half;
    return capsule;
}

bool CapsuleOverlap(const Capsule& a, const Capsule& b, Vector2& separation)
{
    float s = 0.0f;
    float t = 0.0f;
    ClosestSegmentParameters(a.EndA, a.EndB, b.EndA, b.EndB, s, t);
    const Vector2 onA = a.EndA + (a.EndB - a.EndA) * s;
    const Vector2 onB = b.EndA + (b.EndB - b.EndA) * t;
    const Vector2 delta = onB - onA;
    const float reach = a.Radius + b.Radius;
    const float distanceSquared = delta.LengthSquared();
    // Written so that a NaN anywhere reads as no overlap.
    if (!(distanceSquared < reach * reach))
        return false;
    const float distance = std::sqrt(distanceSquared);
    if (distance > kCoincident)
    {
        separation = delta * ((reach - distance) / distance);
        return true;
    }
    // The centre lines cross: part along the line between the centres, by the full reach.
    const Vector2 centers = b.Center - a.Center;
    const float centerDistance = centers.Length();
    separation = centerDistance > kCoincident ? centers * (reach / centerDistance) : Vector2();
    return true;
}
