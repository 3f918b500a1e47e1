/*
 * Keeps a laser's path as a chain of cubic Bezier segments and turns it into evenly spaced
 * samples. UpdateHoming() lays a straight path if there is none, gathers target positions and lets
 * BendTowards() choose, by mode and point count, how to add or move control points. Resample()
 * then measures the curve and fills Samples through the lagging SmoothedSamples, and Simplify()
 * thins Samples. That order matters: resampling reads the bent points and overwrites what
 * simplifying removed. Control points persist between calls until Clear().
 */
#include "weapons/HomingLaser.h"

#include <algorithm>
#include <cmath>

#include "System/Log.h"
#include "core/StepFacts.h"
#include "entity/Entity.h"
#include "entity/EntityList.h"
#include "entity/RoomServices.h"
#include "roomgrid/RoomGrid.h"

using ZIRK::Math::Vector2;

namespace {

constexpr int32_t kDistanceChords = 5;
constexpr int32_t kLengthChords = 10;
// Serves both as the starting squared distance of a search and as the room's edge when there is no
// grid.
constexpr float kFarAway = 1000000.0f;
// Attraction bends only segments this long, towards targets this far from both ends.
constexpr float kMinBendChordSquared = 120.0f * 120.0f;
constexpr float kMinTargetGapSquared = 80.0f * 80.0f;
constexpr int32_t kMaxAttractPoints = 6;
// Together with the step of 40 this limits a seeking path to 24 steps, or 960 units.
constexpr int32_t kMaxSeekPoints = 25;
constexpr float kSeekStep = 40.0f;
constexpr float kSeekPull = 0.3f;
// Beyond this length the far end of a smoothed path lags fully.
constexpr float kFullLagLength = 200.0f;

Vector2 Bezier(const Vector2& p0, const Vector2& c0, const Vector2& c1, const Vector2& p1, float t)
{
    const float s = 1.0f - t;
    return p0 * (s * s * s) + c0 * (3.0f * s * s * t) + c1 * (3.0f * s * t * t) + p1 * (t * t * t);
}

Vector2 Bezier(const BezierPoint& a, const BezierPoint& b, float t)
{
    return Bezier(a.Position, a.HandleOut, b.HandleIn, b.Position, t);
}

float Sign(float x)
{
    // Zero counts as positive, so an axis built from this is never a zero vector.
    return x < 0.0f ? -1.0f : 1.0f;
}

// The unit axis of the larger component of v.
Vector2 MajorAxis(const Vector2& v)
{
    // A tie goes to Y, and a zero vector gives (0, 1).
    if (std::fabs(v.X) > std::fabs(v.Y))
        return Vector2(Sign(v.X), 0.0f);
    return Vector2(0.0f, Sign(v.Y));
}

Vector2 UnitOrSelf(const Vector2& v, float length)
{
    // A zero vector is returned as it is, which avoids dividing by zero.
    return length > 0.0f ? v / length : v;
}

} // namespace

void HomingLaser::Clear()
{
    ControlPoints.Clear();
    Samples.Clear();
    NonOptimizedSamples.Clear();
    // With no old samples to match, the next BlendSamples() takes the new path at once, without
    // lag.
    SmoothedSamples.Clear();
}

Vector2 HomingLaser::EvaluateSegment(int32_t segment, float t) const
{
    // Out of range on either side gives the last control point, and an empty path gives the zero
    // vector.
    if (segment < 0 || segment + 1 >= ControlPoints.Size())
        return ControlPoints.Empty() ? Vector2() : ControlPoints.Back().Position;
    return Bezier(ControlPoints[segment], ControlPoints[segment + 1], t);
}

// Returns the squared distance, so callers compare it with a squared reach. A curve more than 1000
// units away leaves the result at kFarAway and t at 0.
float HomingLaser::GetSegmentDistance(const Vector2& point, const BezierPoint& a, const BezierPoint& b, float* t)
{
    float best = kFarAway;
    float bestT = 0.0f;
    Vector2 q0 = Bezier(a, b, 0.0f);
    for (int32_t k = 1; k <= kDistanceChords; ++k)
    {
        const float t0 = static_cast<float>(k - 1) / kDistanceChords;
        const float t1 = static_cast<float>(k) / kDistanceChords;
        const Vector2 q1 = Bezier(a, b, t1);
        const Vector2 chord = q1 - q0;
        const float chordSquared = chord.LengthSquared();
        // The projection onto the chord is clamped to its ends; a chord of no length uses its
        // start.
        const float s = chordSquared > 0.0f ? std::clamp((point - q0).Dot(chord) / chordSquared, 0.0f, 1.0f) : 0.0f;
        // The chord only finds the candidate; best keeps the distance to the true curve point.
        if (point.DistanceSquared(q0 + chord * s) < best)
        {
            // Maps the place on the chord back to the curve's parameter: k = 3 and s = 0.5 give
            // 0.4 + 0.2 * 0.5 = 0.5.
            bestT = t0 + (t1 - t0) * s;
            best = point.DistanceSquared(Bezier(a, b, bestT));
        }
        q0 = q1;
    }
    if (t != nullptr)
        *t = bestT;
    return best;
}

void HomingLaser::UpdateHoming(int32_t mode, const Entity* owner)
{
    // Start and End are read only while the path is empty; later calls keep the points already
    // bent. Both inner handles meet at the middle, which makes the curve a straight line.
    if (ControlPoints.Empty())
    {
        const Vector2 middle = (Start + End) * 0.5f;
        ControlPoints.Append({Start, Start, middle});
        ControlPoints.Append({End, middle, End});
    }
    // Comes after the straight path is laid, so a laser without homing still has two points to
    // sample.
    if (mode == kModeNone)
        return;
    TargetList targets;
    if (EntityList* list = ActiveRoom().RoomEntities())
        for (Entity* entity : list->GetRoomList())
        {
            if (entity == owner || !entity->Exists())
                continue;
            // A chaining laser passes over entities of its owner's own type.
            const bool enemy = entity->IsVulnerableEnemy() && !entity->HasEntityFlags(EntityFlag::Friendly) &&
                               !(mode == kModeChain && owner != nullptr && entity->Type == owner->Type);
            // Seeking also accepts players, apart from the owner, who is skipped above.
            const bool player = mode == kModeSeek && entity->Type == EntPlayer;
            if (enemy || player)
                targets.Append(entity->Position);
        }
    Vector2 topLeft(-kFarAway, -kFarAway);
    Vector2 bottomRight(kFarAway, kFarAway);
    if (const RoomGrid* grid = CurrentStepFacts().Grid)
    {
        topLeft = grid->GetTopLeftPos();
        bottomRight = grid->GetBottomRightPos();
    }
    BendTowards(mode, targets, topLeft, bottomRight);
}

void HomingLaser::BendTowards(int32_t mode, TargetList& targets, const Vector2& roomTopLeft,
                              const Vector2& roomBottomRight)
{
    // Two points mean a path not yet bent. Chaining and seeking therefore bend it once and leave
    // it alone afterwards, while attraction goes on moving its added points.
    const int32_t count = ControlPoints.Size();
    if (mode == kModeAttract && count == 2)
        InsertAttractTargets(targets);
    else if (mode == kModeAttract && count > 2)
        MoveKeptPoints(targets);
    else if (mode == kModeChain && count == 2)
        ChainThrough(targets);
    // Without a target the seeking path stays straight.
    else if (mode == kModeSeek && count == 2 && !targets.Empty())
        SeekTarget(targets[0], roomTopLeft, roomBottomRight);
}

void HomingLaser::InsertAttractTargets(TargetList& targets)
{
    const float reachSquared = HomingRadius * HomingRadius;
    // Six points allow four targets between the ends. After each insertion the search starts again
    // from the first segment, as the curve has changed.
    while (ControlPoints.Size() < kMaxAttractPoints)
    {
        bool inserted = false;
        for (int32_t k = 0; k + 1 < ControlPoints.Size() && !inserted; ++k)
        {
            const BezierPoint& from = ControlPoints[k];
            const BezierPoint& to = ControlPoints[k + 1];
            if (from.Position.DistanceSquared(to.Position) < kMinBendChordSquared)
                continue;
            for (int32_t i = 0; i < targets.Size(); ++i)
            {
                const Vector2 target = targets[i];
                const bool near = GetSegmentDistance(target, from, to) < reachSquared;
                // The target must lie on the side towards which the curve leaves this segment's
                // first point.
                const bool ahead = (target - from.Position).Dot(from.HandleOut - from.Position) > 0.0f;
                const bool clearOfEnds = target.DistanceSquared(from.Position) > kMinTargetGapSquared &&
                                         target.DistanceSquared(to.Position) > kMinTargetGapSquared;
                if (!near || !ahead || !clearOfEnds)
                    continue;
                // Inserting shifts the list that from and to refer to, so neither may be used
                // after this; both loops end at once.
                ControlPoints.Insert(k + 1, {target, Vector2(), Vector2()});
                // A used target is removed so that it cannot be inserted twice.
                targets.RemoveAt(i);
                // The new point's handles are still zero here, and the next pass measures
                // distances along the curve, so they are needed right away.
                ComputeRightAngleHandles();
                inserted = true;
                break;
            }
        }
        if (!inserted)
            return;
    }
}

void HomingLaser::MoveKeptPoints(TargetList& targets)
{
    const float reachSquared = HomingRadius * HomingRadius;
    bool moved = false;
    // Only inner points move; the two ends stay where they are.
    for (int32_t k = 1; k + 1 < ControlPoints.Size(); ++k)
        for (int32_t i = 0; i < targets.Size(); ++i)
        {
            // A point is tested by the segment that follows it and takes the first target within
            // reach in list order, not the nearest.
            if (GetSegmentDistance(targets[i], ControlPoints[k], ControlPoints[k + 1]) >= reachSquared)
                continue;
            ControlPoints[k].Position = targets[i];
            // Keeps two points from settling on the same target.
            targets.RemoveAt(i);
            moved = true;
            break;
        }
    if (moved)
        ComputeRightAngleHandles();
}

void HomingLaser::ChainThrough(const TargetList& targets)
{
    // Inserting just before the last point keeps the targets in list order and the end of the
    // laser last.
    for (const Vector2& target : targets)
        ControlPoints.Insert(ControlPoints.Size() - 1, {target, Vector2(), Vector2()});
    ComputeRightAngleHandles();
}

void HomingLaser::SeekTarget(const Vector2& target, const Vector2& roomTopLeft, const Vector2& roomBottomRight)
{
    Vector2 heading = ControlPoints.Back().Position - ControlPoints[0].Position;
    // The old end only gave the first heading. The path now grows from its start and may end
    // somewhere else.
    ControlPoints.RemoveAt(ControlPoints.Size() - 1);
    // A path that starts outside the room runs on until it enters; once in, leaving ends it.
    bool beenInside = false;
    while (ControlPoints.Size() < kMaxSeekPoints)
    {
        const Vector2 last = ControlPoints.Back().Position;
        const Vector2 toTarget = (target - last).Normalized();
        // The weight is 1 when the target is straight ahead, 0.5 at a right angle and 0 directly
        // behind, so a path that has passed its target hardly turns back.
        const float weight = (heading.Normalized().Dot(toTarget) + 1.0f) * 0.5f;
        if (ControlPoints.Size() > 1)
            heading = last - ControlPoints[ControlPoints.Size() - 2].Position;
        // At a right angle the pull is 0.3 * 0.5 = 0.15, which turns the path by about 8.5 degrees
        // in one step.
        heading = (heading.Normalized() + toTarget * (kSeekPull * weight)).Normalized();
        const Vector2 next = last + heading * kSeekStep;
        // Added before the room test, so a path that leaves ends one point beyond the edge.
        ControlPoints.Append({next, Vector2(), Vector2()});
        const bool inside = next.X > roomTopLeft.X && next.Y > roomTopLeft.Y && next.X < roomBottomRight.X &&
                            next.Y < roomBottomRight.Y;
        if (inside)
            beenInside = true;
        else if (beenInside)
            break;
    }
    // The points were added with zero handles, which are filled in here in one go.
    ComputeSmoothHandles(0.4f);
}

void HomingLaser::ComputeRightAngleHandles()
{
    const int32_t count = ControlPoints.Size();
    if (count < 2)
        return;
    {
        BezierPoint& first = ControlPoints[0];
        BezierPoint& second = ControlPoints[1];
        // The axis comes from the handle the path already has, so the laser keeps its starting
        // direction when this runs again.
        const Vector2 axis = MajorAxis(first.HandleOut - first.Position);
        const float half = first.Position.Distance(second.Position) * 0.5f;
        first.HandleOut = first.Position + axis * half;
        second.HandleIn = second.Position - axis * half;
    }
    // Must run from start to end, because each point reads the HandleOut just computed for the one
    // before it.
    for (int32_t k = 1; k + 1 < count; ++k)
    {
        const BezierPoint& previous = ControlPoints[k - 1];
        BezierPoint& point = ControlPoints[k];
        const Vector2 back = previous.Position - point.Position;
        const Vector2 ahead = ControlPoints[k + 1].Position - point.Position;
        const float backLength = back.Length();
        const float aheadLength = ahead.Length();
        // The sum of both unit directions points into the corner, and across is the axis at right
        // angles to its larger part. With back (-100, 0) and ahead (0, 100) the sum is (-1, 1) and
        // across becomes (1, 0).
        const Vector2 sum = UnitOrSelf(back, backLength) + UnitOrSelf(ahead, aheadLength);
        Vector2 across = std::fabs(sum.X) <= std::fabs(sum.Y) ? Vector2(Sign(sum.Y), 0.0f)
                                                                : Vector2(0.0f, -Sign(sum.X));
        // HandleIn must lie on the previous point's side. In that example the dot product is -100,
        // so across flips to (-1, 0).
        if (across.Dot(back) < 0.0f)
            across = across * -1.0f;
        // The previous point's handle leaves away from this point: turn harder.
        if ((point.Position - previous.Position).Dot(previous.HandleOut - previous.Position) < 0.0f)
            across = across * 2.0f;
        // The two handles lie on opposite sides of the point, so the curve passes through without
        // a kink; each is half as long as the distance to its neighbour.
        point.HandleIn = point.Position + across * (backLength * 0.5f);
        point.HandleOut = point.Position - across * (aheadLength * 0.5f);
    }
    BezierPoint& last = ControlPoints[count - 1];
    const Vector2 v = ControlPoints[count - 2].Position - last.Position;
    // The last handle runs along one axis only, so the path arrives horizontally or vertically.
    last.HandleIn = last.Position + (std::fabs(v.X) > std::fabs(v.Y) ? Vector2(v.X, 0.0f) : Vector2(0.0f, v.Y)) * 0.5f;
}

void HomingLaser::ComputeSmoothHandles(float strength)
{
    const int32_t count = ControlPoints.Size();
    if (count == 0)
        return;
    // More than two points with both ends within 0.1 units form a loop. Its first and last points
    // are the same place, so the neighbours across the seam are count - 2 and 1.
    const bool closed = count > 2 && ControlPoints[0].Position.DistanceSquared(ControlPoints[count - 1].Position) < 0.01f;
    for (int32_t i = 0; i < count; ++i)
    {
        const Vector2 p = ControlPoints[i].Position;
        // An end of an open path has no neighbour on one side; that vector stays zero and the
        // handle follows the other side alone.
        Vector2 previous;
        Vector2 next;
        if (i > 0)
            previous = p - ControlPoints[i - 1].Position;
        else if (closed)
            previous = p - ControlPoints[count - 2].Position;
        if (i < count - 1)
            next = ControlPoints[i + 1].Position - p;
        else if (closed)
            next = ControlPoints[1].Position - p;
        Vector2 handle = (previous + next) * strength;
        // Points with two neighbours sum two steps, so halving evens them out: for straight steps
        // of 40 at strength 0.4, an inner handle is 80 * 0.4 * 0.5 = 16 and an end handle 40 * 0.4
        // = 16.
        if (closed || (i > 0 && i < count - 1))
            handle = handle * 0.5f;
        ControlPoints[i].HandleIn = p - handle;
        ControlPoints[i].HandleOut = p + handle;
    }
}

Vector2 HomingLaser::EvaluatePath(float u) const
{
    const int32_t count = ControlPoints.Size();
    if (count < 2)
    {
        Log(LOG_ASSERT, "Bezier Path Size less than 2!\n");
        return count == 1 ? ControlPoints[0].Position : Vector2();
    }
    // u is shared equally among the segments whatever their length: with 5 points, 0.6 gives h =
    // 2.4, which is segment 2 at t = 0.4. Values outside 0 to 1 stop at the ends.
    const float h = static_cast<float>(count - 1) * u;
    const int32_t index = static_cast<int32_t>(h);
    if (h < 0.0f)
        return ControlPoints[0].Position;
    if (index >= count - 1)
        return ControlPoints[count - 1].Position;
    return EvaluateSegment(index, h - static_cast<float>(index));
}

void HomingLaser::Resample(float blend)
{
    const int32_t count = ControlPoints.Size();
    if (count < 2)
        Log(LOG_ASSERT, "Bezier Path Size is less than 2!\n");
    // A path that is too short is logged but still sampled: with zero segments, every sample is
    // the value of EvaluatePath(0).
    const int32_t segments = std::max(count - 1, 0);
    // The length walked up to each chord end of each segment, measured by 10 chords.
    float walked[kMaxControlPoints][kLengthChords + 1] = {};
    Length = 0.0f;
    for (int32_t k = 0; k < segments; ++k)
    {
        Vector2 previous = EvaluateSegment(k, 0.0f);
        // Length is the running total, so a segment starts at the value where the one before
        // ended.
        walked[k][0] = Length;
        for (int32_t c = 1; c <= kLengthChords; ++c)
        {
            const Vector2 point = EvaluateSegment(k, static_cast<float>(c) / kLengthChords);
            Length += previous.Distance(point);
            walked[k][c] = Length;
            previous = point;
        }
    }
    // SampleCount counts the gaps; there is one more sample than that, hence the limit of
    // kMaxSamples - 1. The minimum of 1 avoids a division by zero below.
    const int32_t intervals = std::clamp(SampleCount, 1, kMaxSamples - 1);
    SampleList fresh;
    // Both indices carry over between samples, since the target length only grows and one pass
    // through the table is enough.
    int32_t segment = 0;
    int32_t chord = 1;
    for (int32_t e = 0; e <= intervals; ++e)
    {
        if (segments == 0)
        {
            fresh.Append(EvaluatePath(0.0f));
            continue;
        }
        // Every sample is placed by arc length, across and within the segments.
        const float target = Length * static_cast<float>(e) / static_cast<float>(intervals);
        while (segment < segments - 1 && walked[segment][kLengthChords] < target)
        {
            ++segment;
            chord = 1;
        }
        while (chord < kLengthChords && walked[segment][chord] < target)
            ++chord;
        const float from = walked[segment][chord - 1];
        const float span = walked[segment][chord] - from;
        // Places the sample within its chord: for chord 4 walked from 30 to 40 and a target of 37,
        // the share is 0.7 and t is (3 + 0.7) / 10 = 0.37.
        const float share = span > 0.0f ? std::clamp((target - from) / span, 0.0f, 1.0f) : 0.0f;
        fresh.Append(EvaluateSegment(segment, (static_cast<float>(chord - 1) + share) / kLengthChords));
    }
    BlendSamples(fresh, blend);
    // Samples is a copy, so Simplify() can remove points from it without disturbing the state that
    // the next blend needs.
    Samples = SmoothedSamples;
}

void HomingLaser::BlendSamples(const SampleList& fresh, float blend)
{
    const int32_t n = fresh.Size();
    // After a change in count the old and new samples no longer pair up, so the new path is taken
    // as it is.
    if (SmoothedSamples.Size() != n)
    {
        SmoothedSamples = fresh;
        return;
    }
    const float lag = std::clamp(Length / kFullLagLength, 0.0f, 1.0f);
    for (int32_t i = 0; i < n; ++i)
    {
        float share = blend;
        // On an open path the start follows at once and the lag grows towards the far end: with
        // Length 100 and blend 0.8, the last sample moves 1 - 0.5 * 0.8 = 0.6 of the way. A circle
        // moves all its samples by blend itself, so there a larger blend means less lag.
        if (IsCircle != 1)
            share = n > 1 ? 1.0f - (static_cast<float>(i) / static_cast<float>(n - 1)) * lag * blend : 1.0f;
        SmoothedSamples[i] += (fresh[i] - SmoothedSamples[i]) * share;
    }
}

void HomingLaser::Simplify(float threshold)
{
    // Keeps the full set before points are removed.
    NonOptimizedSamples = Samples;
    int32_t j = 1;
    // The first and last samples are never candidates, so the laser keeps its ends.
    while (j < Samples.Size() - 1)
    {
        const Vector2 a = (Samples[j] - Samples[j - 1]).Normalized();
        const Vector2 b = (Samples[j + 1] - Samples[j]).Normalized();
        // The dot product is 1 on a straight run; a threshold of 0.01 drops bends of up to about 8
        // degrees. After a removal j stays, because the next sample has moved into its place and
        // is compared with the last one kept.
        if (std::fabs(1.0f - a.Dot(b)) < threshold)
            Samples.RemoveAt(j);
        else
            ++j;
    }
}
