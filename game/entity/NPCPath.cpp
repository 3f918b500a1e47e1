/*
 * Builds closed outlines round the origin and turns a fraction of an outline into a position on
 * it. Build places the points in angular order and stores the running length at each; GetPosition
 * searches those lengths for the segment it needs and interpolates along it.
 */
#include "entity/NPCPath.h"

#include <algorithm>
#include <cmath>

#include "System/Log.h"

using ZIRK::Math::Vector2;

namespace {

constexpr float kTwoPi = 6.2831855f;

// The default case clamps, so shape 5 gives 5 segments, -3 gives 0 and 300 gives 256.
int32_t SegmentsOf(int32_t shape)
{
    switch (shape)
    {
    case 0: return 0;
    case 1: return 10;
    case 2: return 12;
    case 6: return 31;
    default: return std::clamp(shape, 0, NPCPath::kMaxSegments);
    }
}

// The star shapes have 10 and 12 segments, so their closing point has an even index and gets the
// same pull as point 0; an odd count would leave the outline open.
float PullOf(int32_t shape, int32_t i)
{
    if (i % 2 == 0)
        return 1.0f;
    if (shape == 1)
        return 0.382f;
    return shape == 2 ? 0.577f : 1.0f;
}

} // namespace

NPCPath NPCPath::Build(int32_t shape, float radius)
{
    NPCPath path;
    const int32_t segments = SegmentsOf(shape);
    if (segments == 0)
        return path;
    path.Points.reserve(static_cast<size_t>(segments) + 1);
    // The loop includes i == segments, which repeats the first point: four segments store five
    // points.
    for (int32_t i = 0; i <= segments; ++i)
    {
        const float angle = static_cast<float>(i) * kTwoPi / static_cast<float>(segments);
        const Vector2 point = Vector2(std::cos(angle), std::sin(angle)) * (radius * PullOf(shape, i));
        if (!path.Points.empty())
        {
            // A segment's length is known only when its end point is, so it is written back into
            // the previous point before the new one is added.
            Point& last = path.Points.back();
            last.SegmentLength = (last.Position - point).Length();
            path.TotalLength += last.SegmentLength;
        }
        path.Points.push_back(Point{point, path.TotalLength, 0.0f});
    }
    return path;
}

Vector2 NPCPath::GetPosition(float t) const
{
    if (Points.size() < 2)
    {
        Log(LOG_ASSERT, "Path is incomplete\n");
        return Points.empty() ? Vector2() : Points.front().Position;
    }
    // Whole laps drop out. On a four-segment polygon t = 1.375 gives 0.375 of the outline, halfway
    // along segment 1.
    const float s = std::fmod(t, 1.0f) * TotalLength;
    size_t segment = 0;
    for (size_t j = 1; j < Points.size(); ++j)
    {
        if (Points[j].Distance > s)
        {
            segment = j - 1;
            break;
        }
    }
    const Point& from = Points[segment];
    // A zero radius gets here with every length 0, and the division below needs a nonzero one.
    if (from.SegmentLength == 0.0f)
    {
        Log(LOG_ASSERT, "A path segment has no length\n");
        return from.Position;
    }
    const Point& to = Points[segment + 1];
    return from.Position + (to.Position - from.Position) * ((s - from.Distance) / from.SegmentLength);
}
