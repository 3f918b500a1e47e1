/*
 * Works out where a beam's ray ends in the room. The start is pulled inside the widened room
 * rectangle, a long ray is laid from it and clipped to that rectangle, and L-shaped rooms then cut
 * it again at the inner edges of their missing quarter. ClipToRoom does this for a given grid;
 * CalculateEndPoint takes the running grid and may first shorten the ray at a player. Offset and
 * margin shift the outer and inner edges alike, so both cuts have to be given the same pair.
 */
#include <algorithm>
#include <cmath>

#include "core/Run.h"
#include "core/StepFacts.h"
#include "core/ids/ChallengeIds.h"
#include "entity/RoomServices.h"
#include "roomgrid/RoomGrid.h"
#include "weapons/Entity_Laser.h"

using ZIRK::Math::Vector2;

namespace {

// Clipping only shortens the ray, so a wall farther off than this is not reached.
constexpr float kRayLength = 1200.0f;

struct Bounds
{
    float Left;
    float Top;
    float Right;
    float Bottom;
};

// The missing quarter of an L room: the two inner edges and on which side of each it lies.
struct MissingQuarter
{
    float EdgeX;
    float EdgeY;
    bool Left;
    bool Above;
};

// Each inner edge moves by the margin into the missing quarter, as the outer walls move outwards:
// with no offset and a margin of 20, an upper left quarter whose edge is at 500 gets 480. The
// default case takes the lower right quarter, so call this for L shapes only.
MissingQuarter FindMissingQuarter(const RoomGrid& grid, const Vector2& o, float m)
{
    const RoomGrid::LRoomAreaDesc area = grid.GetLRoomAreaDesc();
    switch (grid.GetShape())
    {
    case 9:
        return {area.UpperTopLeft.X - o.X - m, area.UpperBottomRight.Y - o.Y - m, true, true};
    case 10:
        return {area.UpperBottomRight.X - o.X + m, area.UpperBottomRight.Y - o.Y - m, false, true};
    case 11:
        return {area.LowerTopLeft.X - o.X - m, area.UpperBottomRight.Y - o.Y + m, true, false};
    default:
        return {area.LowerBottomRight.X - o.X + m, area.UpperBottomRight.Y - o.Y + m, false, false};
    }
}

// A point lies in the missing quarter only when it is beyond both edges, so the cut tests one axis
// for the crossing and the other for whether that crossing counts.
bool BeyondX(const MissingQuarter& q, float x)
{
    return q.Left ? x < q.EdgeX : x > q.EdgeX;
}

bool BeyondY(const MissingQuarter& q, float y)
{
    return q.Above ? y < q.EdgeY : y > q.EdgeY;
}

// Stops the ray from reference at the inner edges of the missing quarter.
Vector2 CutMissingQuarter(const MissingQuarter& q, const Vector2& reference, Vector2 end)
{
    // With edges at 100 and 100 and the upper left quarter missing, a ray from (200, 50) to (0,
    // 50) crosses X = 100 halfway; 50 is above the other edge, so it ends at (100, 50). The second
    // test works on the end this one leaves.
    if (BeyondX(q, end.X) && end.X != reference.X && !BeyondX(q, reference.X))
    {
        const Vector2 crossing = reference + (end - reference) * ((q.EdgeX - reference.X) / (end.X - reference.X));
        if (BeyondY(q, crossing.Y))
            end = crossing;
    }
    if (BeyondY(q, end.Y) && end.Y != reference.Y && !BeyondY(q, reference.Y))
    {
        const Vector2 crossing = reference + (end - reference) * ((q.EdgeY - reference.Y) / (end.Y - reference.Y));
        if (BeyondX(q, crossing.X))
            end = crossing;
    }
    return end;
}

// Needs a start strictly inside the bounds, or the divisions could hit zero. In bounds of 0 to
// 100, a ray from (50, 50) to (250, 150) is cut at the right wall to (100, 75). Y is tested on the
// end already cut in X, and the last clamp takes up rounding.
Vector2 ClipSegment(const Vector2& s, Vector2 e, const Bounds& b)
{
    if (e.X < b.Left)
        e = Vector2(b.Left, s.Y + (e.Y - s.Y) * (b.Left - s.X) / (e.X - s.X));
    else if (e.X > b.Right)
        e = Vector2(b.Right, s.Y + (e.Y - s.Y) * (b.Right - s.X) / (e.X - s.X));
    if (e.Y < b.Top)
        e = Vector2(s.X + (e.X - s.X) * (b.Top - s.Y) / (e.Y - s.Y), b.Top);
    else if (e.Y > b.Bottom)
        e = Vector2(s.X + (e.X - s.X) * (b.Bottom - s.Y) / (e.Y - s.Y), b.Bottom);
    return Vector2(std::clamp(e.X, b.Left, b.Right), std::clamp(e.Y, b.Top, b.Bottom));
}

// The offset is subtracted because the beam is drawn shifted by it: a beam drawn 30 higher gets
// bounds 30 lower, so its picture meets the wall.
Bounds WidenedBounds(const RoomGrid& grid, const Vector2& o, float m)
{
    const Vector2 topLeft = grid.GetTopLeftPos();
    const Vector2 bottomRight = grid.GetBottomRightPos();
    return {topLeft.X - o.X - m, topLeft.Y - o.Y - m, bottomRight.X - o.X + m, bottomRight.Y - o.Y + m};
}

// Keeping one unit inside the walls gives ClipSegment the strictly inner start it divides by.
Vector2 ClampedStart(const Vector2& start, const Bounds& b)
{
    return Vector2(std::clamp(start.X, b.Left + 1.0f, b.Right - 1.0f), std::clamp(start.Y, b.Top + 1.0f, b.Bottom - 1.0f));
}

Vector2 FinishClip(const RoomGrid& grid, const Vector2& start, Vector2 end, const Vector2& o, float m)
{
    if (grid.IsLShaped())
    {
        Vector2 reference = start;
        if (grid.GetShape() == 9)
            reference = grid.ClampPosition(start, 1.0f - o.X - m, 1.0f - o.Y - m, 1.0f + o.X - m, 1.0f + o.Y - m);
        end = CutMissingQuarter(FindMissingQuarter(grid, o, m), reference, end);
    }
    // These margins count inwards from each wall, so the negated ones widen the room by the same
    // amounts as WidenedBounds.
    return grid.ClampPosition(end, -m - o.X, -m - o.Y, o.X - m, o.Y - m);
}

} // namespace

Vector2 Entity_Laser::ClipToRoom(const RoomGrid& grid, const Vector2& start, const Vector2& direction,
                                 const Vector2& offset, float margin)
{
    const Bounds bounds = WidenedBounds(grid, offset, margin);
    const Vector2 s = ClampedStart(start, bounds);
    return FinishClip(grid, s, ClipSegment(s, s + direction * kRayLength, bounds), offset, margin);
}

Vector2 Entity_Laser::CalculateEndPoint(const Vector2& start, const Vector2& direction, const Vector2& offset,
                                        const Entity* owner, float margin)
{
    const StepFacts facts = CurrentStepFacts();
    if (facts.Grid == nullptr)
        return start;
    const RoomGrid& grid = *facts.Grid;
    const Bounds bounds = WidenedBounds(grid, offset, margin);
    const Vector2 s = ClampedStart(start, bounds);
    Vector2 end = s + direction * kRayLength;
    // A beam without an owner counts as an enemy's.
    const bool playerSide = owner != nullptr && (owner->Type == EntPlayer || owner->Type == EntFamiliar);
    // In this challenge, beams of enemies stop at the first player.
    if (facts.Challenge == ChallengeFear && !playerSide)
        if (const Entity* player = Run::Player(0))
        {
            const Vector2 toPlayer = player->Position - start;
            const float along = direction.Dot(toPlayer);
            // For a direction of length 1 the first term is the player's distance from the ray's
            // line. Firing along (1, 0) with a margin of 20, a player 200 ahead and 15 aside stops
            // the beam 200 along. A margin of 0 rules the stop out, as no distance is below it.
            if (std::fabs(direction.Y * toPlayer.X - direction.X * toPlayer.Y) < margin && along > 0.0f)
                end = s + direction * along;
        }
    return FinishClip(grid, s, ClipSegment(s, end, bounds), offset, margin);
}
