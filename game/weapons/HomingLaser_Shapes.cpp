/*
 * Shapes a beam in two stages. The builders add control points to ControlPoints for a loop, a
 * curve or a ring, while the deformations and cuts work on Samples, so the path has to be sampled
 * between the two. The builders add to the list without emptying it, which is what lets a curve
 * continue a loop. The waves push samples sideways or outwards, and the cuts walk from the source
 * and shorten the list at the first obstacle, so an earlier cut limits what a later one looks at.
 */
#include <algorithm>
#include <cmath>
#include <numbers>

#include "System/Log.h"
#include "core/Run.h"
#include "core/ids/EntityTypeIds.h"
#include "entity/Entity.h"
#include "entity/EntityList.h"
#include "entity/RoomServices.h"
#include "roomgrid/RoomGrid.h"
#include "weapons/Entity_Laser.h"
#include "weapons/HomingLaser.h"

using ZIRK::Math::Vector2;

namespace {

// A beam stops this close to the player it would pass.
constexpr float kPlayerStopDistance = 10.0f;

constexpr float kPi = std::numbers::pi_v<float>;
constexpr int32_t kLoopCirclePoints = 6;
constexpr int32_t kRingPoints = 7;
// The ring handles' length per unit of radius that makes six cubic arcs a near circle.
constexpr float kRingHandleShare = 0.3466f;
constexpr float kEndMargin = 20.0f;

Vector2 Rotate(const Vector2& v, float radians)
{
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    return Vector2(v.X * c - v.Y * s, v.X * s + v.Y * c);
}

Vector2 Polar(float radians)
{
    return Vector2(std::cos(radians), std::sin(radians));
}

} // namespace

// Adds nine control points: the start, six on a circle around it, one halfway to End, and End
// itself. The circle runs from 0.7 radians on one side of the beam's axis to the other side: for a
// start angle of 0, theta goes from -0.7 to -5.41, which is the same direction as 0.87.
void HomingLaser::BuildLoopPath(float radius)
{
    const Vector2 direction = (End - Start).Normalized();
    const float startAngle = std::atan2(End.Y - Start.Y, End.X - Start.X);
    // Handles sit 0.25 radians from their point, and a true tangent would reach 1 / cos(0.25) =
    // 1.03 radii there, so 1.05 keeps the arcs close to round.
    const float handleRadius = 1.05f * radius;
    ControlPoints.Append({Start, Start, Start + direction * 50.0f});
    for (int32_t i = 0; i < kLoopCirclePoints; ++i)
    {
        // Clockwise steps of 0.3 pi: three quarters of a turn in all.
        const float theta = (startAngle - 0.7f) - (static_cast<float>(i) / 5.0f) * kPi * 6.0f * 0.25f;
        // Theta falls from point to point, so the incoming handle is the one at the larger angle.
        ControlPoints.Append({Start + Polar(theta) * radius, Start + Polar(theta + 0.25f) * handleRadius,
                              Start + Polar(theta - 0.25f) * handleRadius});
    }
    const Vector2 span = End - Start;
    ControlPoints.Append({End - span * 0.5f, End - span * 0.75f, End - span * 0.25f});
    ControlPoints.Append({End, End - span * 0.25f, End + span});
}

// Turns the path by curve half-turns over one segment, then runs it straight to End. With curve
// 0.5 the far direction is 90 degrees from d, and the middle point lies at 45 degrees, along the
// chord of the bend. End is overwritten with the place where the path stops.
void HomingLaser::BuildCurvedPath(const Vector2& direction, const Vector2& offset, float segmentLength, float curve,
                                  float maxDistance, const RoomGrid& grid)
{
    const Vector2 d = direction.Normalized();
    const Vector2 farDirection = Rotate(d, curve * kPi);
    const Vector2 sideDirection = Rotate(d, curve * kPi * 0.5f);
    const float handle = std::fabs(curve) * segmentLength;
    Vector2 from = Start;
    if (ControlPoints.Empty())
        ControlPoints.Append({Start, Start, Start + d * handle});
    else
    {
        // The curve continues a path built before it, such as the loop.
        ControlPoints.RemoveAt(ControlPoints.Size() - 1);
        // With its last point dropped, the earlier path ends at the point before it; after a loop
        // that is the one halfway to the old End. The earlier path therefore needs at least two
        // points.
        from = ControlPoints.Back().Position;
        ControlPoints.Back().HandleOut = from + d * handle;
    }
    const Vector2 middle = from + sideDirection * segmentLength;
    End = Entity_Laser::ClipToRoom(grid, middle, farDirection, offset, kEndMargin);
    // The limit counts from the middle point, not from Start, and 0 means no limit.
    if (maxDistance != 0.0f && End.Distance(middle) > maxDistance)
        End = middle + farDirection * maxDistance;
    // Measured again after the limit, so that the quarter-length handles fit the straight run that
    // is really left.
    const Vector2 reach = farDirection * End.Distance(middle);
    ControlPoints.Append({middle, middle - farDirection * handle, middle + reach * 0.25f});
    ControlPoints.Append({End, End - reach * 0.25f, End + farDirection * 50.0f});
}

// The seven points stand 60 degrees apart, so the last falls on the first and closes the ring.
// ControlPoints must be empty on entry, because the homing below takes indices 1 to 5 for points
// of this ring.
void HomingLaser::BuildRingPath(const Vector2& centre, int32_t mode, const Entity* owner, float radius)
{
    const float handle = radius * kRingHandleShare;
    for (int32_t i = 0; i < kRingPoints; ++i)
    {
        const float theta = -static_cast<float>(i) * kPi / 3.0f;
        const Vector2 tangent = Polar(theta - kPi * 0.5f);
        const Vector2 position = centre + Polar(theta) * radius;
        ControlPoints.Append({position, position - tangent * handle, position + tangent * handle});
    }
    if (mode != kModeAttract)
        return;
    TargetList targets;
    if (EntityList* list = ActiveRoom().RoomEntities())
        for (Entity* entity : list->GetRoomList())
            if (entity != owner && entity->Exists() && entity->IsVulnerableEnemy())
                targets.Append(entity->Position);
    // GetSegmentDistance returns a squared distance. A radius of 0 attracts nothing, since the
    // test below skips on equality.
    const float reachSquared = HomingRadius * HomingRadius;
    bool moved = false;
    // Points 0 and 6 stay where they are, which keeps the ring closed. Segment k uses points k and
    // k + 1, neither moved yet, so earlier moves don't affect the test.
    for (int32_t k = 1; k < kRingPoints - 1; ++k)
        for (int32_t i = 0; i < targets.Size(); ++i)
        {
            if (GetSegmentDistance(targets[i], ControlPoints[k], ControlPoints[k + 1]) >= reachSquared)
                continue;
            ControlPoints[k].Position = targets[i];
            // A target bends one point at most; the first in list order within reach is taken, not
            // the nearest.
            targets.RemoveAt(i);
            moved = true;
            break;
        }
    // Handles are absolute positions, so a moved point has left its own behind until they are
    // computed again.
    if (moved)
        ComputeSmoothHandles(0.4f);
}

void HomingLaser::ApplyWave(int32_t managerFrame, int32_t gameFrame)
{
    const int32_t n = Samples.Size();
    if (n < 2)
        return;
    if (IsCircle == 1)
    {
        // Six waves around the ring.
        for (int32_t i = 0; i < n; ++i)
        {
            // 37.699112 is 12 pi. Dividing by n - 1 puts the first and last samples whole turns
            // apart, so they move alike and the ring stays closed.
            const float wave = std::sin(static_cast<float>(i) * 37.699112f / static_cast<float>(n - 1) -
                                        static_cast<float>(managerFrame) * 0.05f);
            Samples[i] += (Samples[i] - Start).Normalized() * (10.0f * wave);
        }
        return;
    }
    const float length = Start.Distance(End);
    // Sample i + 1 has not moved yet when sample i is handled, so the direction comes from the
    // undisturbed path. The last sample stays in place.
    for (int32_t i = 0; i + 1 < n; ++i)
    {
        const Vector2 along = (Samples[i + 1] - Samples[i]).Normalized();
        // The swing grows from 0 at the source to 20 and shrinks again near the end: with 50
        // samples, i = 29 gives 22 / 22 * 20 = 20 and i = 48 gives 3 / 22 * 20 = 2.7.
        float amplitude = 20.0f;
        if (i < 20)
            amplitude = static_cast<float>(i);
        else if (n >= 22 && i > n - 22)
            amplitude = static_cast<float>(n - i + 1) / 22.0f * 20.0f;
        // Two samples give no span to spread the wave over: the phase starts at 0.
        const float share = n > 2 ? static_cast<float>(i) / static_cast<float>(n - 2) : 0.0f;
        // The phase gains 15 radians per 200 units of length, about one wave every 84 units, so
        // longer beams get more waves rather than longer ones. Subtracting the frame makes the
        // waves travel away from the source.
        const float wave = std::sin(share * (length / 200.0f) * 15.0f - static_cast<float>(gameFrame) * 0.1f);
        Samples[i] += Vector2(along.Y, -along.X) * (wave * amplitude);
    }
}

void HomingLaser::ApplyZigzag(float phase, int32_t managerFrame)
{
    const int32_t n = Samples.Size();
    if (n < 6)
        return;
    const float k = std::clamp(Length / 500.0f, 0.0f, 1.0f);
    // Long beams bend every 4 samples, short ones every 15.
    const int32_t band = static_cast<int32_t>(15.0f - k * 11.0f);
    // The first two and last three samples stay still. With a band of 4, samples 2 and 3 swing one
    // way, 4 to 7 the other, 8 to 11 back again, and the shared sine reverses them all over time.
    for (int32_t i = 2; i <= n - 4; ++i)
    {
        const Vector2 along = (Samples[i + 1] - Samples[i]).Normalized();
        float swing = 20.0f * std::sin(static_cast<float>(managerFrame) * 0.05f + phase);
        if (i % (2 * band) < band)
            swing = -swing;
        Samples[i] += Vector2(along.Y, -along.X) * swing;
    }
}

bool HomingLaser::CutAtGrid(const Vector2& offset, int32_t gridClass, const RoomGrid& grid)
{
    if (gridClass != static_cast<int32_t>(EntityGridCollisionClass::NoPits))
        return false;
    for (int32_t i = 2; i < Samples.Size(); ++i)
    {
        // Pits and walls let the beam pass here; another kind of cell ends it just before the
        // sample that lies in it.
        const GridCollisionClass cell = grid.GetGridCollisionAtPos(Samples[i] + offset);
        if (cell == GridCollisionClass::None || cell == GridCollisionClass::Pit ||
            cell == GridCollisionClass::Wall || cell == GridCollisionClass::WallExceptPlayer)
            continue;
        Samples.Truncate(i);
        return true;
    }
    return false;
}

void HomingLaser::CutAtWall(const Vector2& offset, const RoomGrid& grid)
{
    for (int32_t i = 1; i + 1 < Samples.Size(); ++i)
    {
        const Vector2 step = Samples[i + 1] - Samples[i];
        const Vector2 end = Entity_Laser::ClipToRoom(grid, Samples[i], step.Normalized(), offset, kEndMargin);
        // The wall is nearer than the next sample, so sample i itself moves to the wall and
        // becomes the last: with a step of 10 and a wall 6 ahead, it shifts by 6.
        if (end.Distance(Samples[i]) < step.Length())
        {
            Samples[i] = end;
            Samples.Truncate(i + 1);
            return;
        }
    }
}

void HomingLaser::CutAtPlayer()
{
    const Entity* player = Run::Player(0);
    if (player == nullptr)
    {
        Log(LOG_ASSERT, "Player Manager must always have at least one player\n");
        return;
    }
    CutNear(player->Position);
}

void HomingLaser::CutNear(const Vector2& point)
{
    // The first two samples stay: the beam always leaves its source.
    for (int32_t i = 2; i < Samples.Size(); ++i)
        if (Samples[i].DistanceSquared(point) < kPlayerStopDistance * kPlayerStopDistance)
        {
            // The near sample is dropped too, so the beam ends short of the point.
            Samples.Truncate(i);
            return;
        }
}

bool HomingLaser::FindFamiliarCrossing(Vector2& point, Vector2& direction, int32_t variant)
{
    EntityList* list = ActiveRoom().RoomEntities();
    if (list == nullptr)
        return false;
    const EntityList::EL familiars = list->QueryType(EntFamiliar, variant, -1, false, false);
    return CutAtCrossing(point, direction, familiars.begin(), static_cast<int32_t>(familiars.Count));
}

bool HomingLaser::CutAtCrossing(Vector2& point, Vector2& direction, Entity* const* familiars, int32_t count)
{
    const int32_t n = Samples.Size();
    if (n < 3)
        return false;
    // The first segment from the beam's start that passes a familiar wins, however close a
    // later one passes.
    for (int32_t i = 1; i + 1 < n; ++i)
    {
        const Vector2 a = Samples[i];
        const Vector2 ab = Samples[i + 1] - a;
        const float lengthSquared = ab.LengthSquared();
        for (int32_t f = 0; f < count; ++f)
        {
            const Entity& familiar = *familiars[f];
            // The nearest point of the segment, or its start when both samples coincide. For a =
            // (0, 0), ab = (10, 0) and a familiar at (4, 3), t is 0.4 and q is (4, 0); the squared
            // distance 9 is a hit for a Size of 5.
            const float t = lengthSquared > 0.0f ? std::clamp((familiar.Position - a).Dot(ab) / lengthSquared, 0.0f, 1.0f)
                                                 : 0.0f;
            const Vector2 q = a + ab * t;
            if (familiar.Position.DistanceSquared(q) >= familiar.Size * familiar.Size)
                continue;
            direction = lengthSquared > 0.0f ? ab.Normalized() : ab;
            point = q;
            // The crossing replaces the segment's far sample and becomes the end of the beam.
            Samples[i + 1] = q;
            Samples.Truncate(i + 2);
            return true;
        }
    }
    return false;
}
