/*
 * Moves knives along three kinds of course: a path laid out in advance, a chain behind a parent,
 * and a copy that mirrors a main knife. A path knife is set up by InitPath and then driven by
 * UpdatePathKnife, which remembers its segment and its place on it so that it goes forward.
 * Followers copy the main knife's flight values and then place themselves around the same holder.
 * SteerHoming bends a thrown knife toward an enemy through an offset that builds up and fades.
 */
#include <cmath>

#include "Math/Angles.h"
#include "Math/Random.h"
#include "animation/AnmLayerState.h"
#include "core/StepFacts.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/TearFlagIds.h"
#include "core/ids/WeaponIds.h"
#include "entity/EntityList.h"
#include "entity/RoomServices.h"
#include "roomgrid/RoomGrid.h"
#include "weapons/Entity_Knife.h"
#include "weapons/Entity_Laser.h"

using ZIRK::Math::Vector2;

namespace {

constexpr int32_t kPathSamples = 30;
constexpr float kPathHomingRadius = 150.0f;
constexpr float kPathEndMargin = 20.0f;
// A path runs on past the room's edge, so the knife leaves the room before its path ends.
constexpr float kPathOverrun = 200.0f;
constexpr float kLoopRadius = 60.0f;
constexpr float kPathSteer = 8.0f;
constexpr float kPathRoomMargin = -200.0f;
constexpr int32_t kPathKnifeLife = 300;
// This lies just above the -100 that marks an empty search, so the comparison does not depend on
// an exact match of floats.
constexpr float kNoSegment = -99.0f;
constexpr float kTrailDistance = 30.0f;
constexpr float kHomingReach = 150.0f;
constexpr float kPathOffsetSpread = 50.0f;

Vector2 Unit(const Vector2& v)
{
    return v.LengthSquared() > 0.0f ? v.Normalized() : v;
}

} // namespace

// Starts a path from the current Position; the direction need not have unit length. TearFlags must
// be final before the call, because they are copied into the path and decide its loop and its
// homing.
void Entity_Knife::InitPath(const Vector2& direction, const Entity* owner, float offset)
{
    PathSegment = 0;
    PathOffset = offset;
    // Far below the usual 0 to 1 of a segment, so the first search can accept any point on the
    // first segment.
    PathT = -100.0f;
    m_path.Clear();
    m_path.SampleCount = kPathSamples;
    m_path.IsCircle = 0;
    m_path.HomingRadius = kPathHomingRadius;
    m_path.TearFlags = TearFlags;
    const Vector2 d = Unit(direction);
    m_path.Start = Position;
    m_path.End = Entity_Laser::CalculateEndPoint(Position, d, Vector2(), nullptr, kPathEndMargin) + d * kPathOverrun;
    // The loop reshapes the path before the homing step, which works on the shape it finds.
    if (HasTearFlag(TearFlags, TearFlagCircleOwner))
        m_path.BuildLoopPath(kLoopRadius);
    m_path.UpdateHoming(HasTearFlag(TearFlags, TearFlagSeekTarget) ? HomingLaser::kModeAttract : HomingLaser::kModeNone,
                        owner);
}

void Entity_Knife::SetTurnedSprite(float degrees)
{
    const float rotation = NormalizeAngle(degrees);
    m_sprite.SetRotation(rotation);
    // A sprite without this layer is still turned but not mirrored. A rotation of exactly 0 is not
    // mirrored either.
    if (AnmLayerState* layer = m_sprite.GetLayer(0))
        layer->FlipX = rotation > 0.0f;
}

// Finds the nearest point on the path from the current segment onward, aims a little ahead of it
// and steers there. The knife is removed when no point ahead is found, when it strays out of the
// room without wrapping, or when it grows older than 300 frames.
void Entity_Knife::UpdatePathKnife()
{
    const HomingLaser::Controls& controls = m_path.ControlPoints;
    float best = 10000000.0f;
    int32_t bestSegment = PathSegment;
    float bestT = -100.0f;
    // Earlier segments are not searched, so a path that crosses itself cannot throw the knife
    // back. With PathSegment 2 and PathT 0.4, a point at 0.3 on segment 2 is passed over, while
    // segment 3 may win at any value.
    for (int32_t k = PathSegment; k + 1 < controls.Size(); ++k)
    {
        float t = 0.0f;
        const float d = HomingLaser::GetSegmentDistance(Position, controls[k], controls[k + 1], &t);
        // The knife never runs backwards along its own segment.
        if (d < best && (k != PathSegment || t > PathT))
        {
            best = d;
            bestSegment = k;
            bestT = t;
        }
    }
    if (HasTearFlag(TearFlags, TearFlagBounceOffFloor))
        UpdatePathArc();
    // On the last segment, a point that no longer advances leaves the search empty, and this ends
    // the knife.
    if (bestT <= kNoSegment)
    {
        Remove();
        return;
    }
    const Vector2 here = m_path.EvaluateSegment(bestSegment, bestT);
    const Vector2 ahead = m_path.EvaluateSegment(bestSegment, bestT + PathFollowSpeed);
    const Vector2 n = Unit(ahead - here);
    // The aim lies beside the path by PathOffset, so knives with different offsets fly next to
    // each other on the same course.
    const Vector2 aim = ahead + Vector2(n.Y, -n.X) * PathOffset;
    // The check keeps a friction of zero out of the division. A friction of 0.8 makes the steering
    // step 10 instead of 8.
    if (Friction != 0.0f)
        Velocity += Unit(aim - Position) * kPathSteer / Friction;
    // The arc's speed is added to the vertical part, so the blade tilts with its rise and fall as
    // well as with its flight.
    SetTurnedSprite(std::atan2(Velocity.Y + ArcSpeed, Velocity.X) * 180.0f / 3.14159265f - 90.0f);
    PathSegment = bestSegment;
    PathT = bestT;
    if (const RoomGrid* grid = CurrentStepFacts().Grid)
    {
        const Vector2 kept = grid->ClampPosition(Position, kPathRoomMargin, kPathRoomMargin, kPathRoomMargin,
                                                 kPathRoomMargin);
        // The clamp leaves a position within bounds where it is, so a move of more than one unit
        // shows that the knife is outside.
        if (kept.DistanceSquared(Position) > 1.0f)
        {
            if (!HasTearFlag(TearFlags, TearFlagWrapAround))
            {
                Remove();
                return;
            }
            // One wrap only: the fresh path no longer wraps.
            Position = grid->WrapPosition(Position, kPathRoomMargin, kPathRoomMargin, kPathRoomMargin, kPathRoomMargin);
            // The flags are cleared before InitPath copies them. InitPath also resets the segment
            // and PathT, so it has to run after both were stored above.
            TearFlags &= ~(TearFlagBit(TearFlagWrapAround) | TearFlagBit(TearFlagCircleOwner));
            const Entity* parent = GetParent();
            InitPath(Unit(Velocity), parent != nullptr ? parent->GetParent() : nullptr,
                     RandomFloat() * kPathOffsetSpread - kPathOffsetSpread * 0.5f);
        }
    }
    if (GetFrameCount() > kPathKnifeLife)
        Remove();
}

// Keeps the knife at most 30 units behind its parent: with the parent at (100,0) and the knife at
// (0,0), it lands at (70,0). Inside that distance it is left where it is.
void Entity_Knife::UpdateTrailing(const Entity& parent)
{
    if (parent.Position.DistanceSquared(Position) > kTrailDistance * kTrailDistance)
        Position = parent.Position - Unit(parent.Position - Position) * kTrailDistance;
    // Adding 90 equals the opposite heading minus 90, so the blade points away from the parent.
    SetTurnedSprite((parent.Position - Position).GetAngleDegrees() + 90.0f);
    Friction *= 0.7f;
}

// Mirrors the main knife for one step. The comparisons between this knife's old state and the main
// one's new state detect take-off and turning back, so they must come before the flight values are
// copied.
void Entity_Knife::UpdateFollower(Entity_Knife& main)
{
    Entity* holder = main.GetParent();
    if (holder == nullptr)
        return;
    if (IsClub() && GetFrameCount() <= 1)
        m_sprite.Play(main.GetSprite().MainAnimation.GetName(), false);
    Rotation = main.Rotation;
    // The copy keeps its own angle from the main knife.
    CurrentAngle = RotationOffset + main.CurrentAngle - main.RotationOffset;
    Charge = main.Charge;
    // True just on the step of take-off, because m_flying is set further down; the extras are
    // therefore shot once per throw.
    if (!m_flying && main.m_flying)
    {
        ArcHeight = main.ArcHeight;
        ArcSpeed = main.ArcSpeed;
        BaseOffsetY = main.BaseOffsetY;
        ShootExtras();
    }
    if (main.IsSwinging && !main.m_flying)
        UpdateSwing();
    if (main.m_flying)
    {
        if (IsClub() && !m_flying)
        {
            m_sprite.SetRotation(0.0f);
            PlaySpinFromRandomFrame();
            HitIndices.Clear();
        }
        // At the turning point the hit list is emptied, so a target struck on the way out can be
        // struck again on the way back.
        if (KnifeVelocity > 0.0f && main.KnifeVelocity <= 0.0f)
            HitIndices.Clear();
        // An anchor at zero counts as not set.
        if (Anchor.X == 0.0f && Anchor.Y == 0.0f)
            Anchor = holder->Position;
        m_flying = true;
        KnifeDistance = main.KnifeDistance;
        MaxDistance = main.MaxDistance;
        KnifeVelocity = main.KnifeVelocity;
        PlaceThrown(*holder);
    }
    else
    {
        Position = holder->Position + Vector2::FromAngle(CurrentAngle) * RestingDistance();
        Anchor = holder->Position;
        m_flying = false;
    }
    TurnSprite(*holder);
    // A copy does not outlast the main knife's activity: once that one neither flies, swings nor
    // stands ready, the copy goes.
    if (!main.m_flying && !main.ReadyToThrow && !main.IsSwinging)
        Remove();
}

// TargetPosition serves here as a running sideways offset, not as a place in the room. It shrinks
// by about a tenth per call and grows toward the target, so the pull fades out when the target is
// gone.
void Entity_Knife::SteerHoming(float k)
{
    if (GetTarget() == nullptr)
        if (EntityList* list = ActiveRoom().RoomEntities())
        {
            Entity* nearest = nullptr;
            float nearestSquared = kHomingReach * kHomingReach;
            for (Entity* entity : list->GetUpdateList())
            {
                if (!entity->IsVulnerableEnemy() || entity->HasMortalDamage())
                    continue;
                const float d = entity->Position.DistanceSquared(Position);
                if (d < nearestSquared)
                {
                    nearest = entity;
                    nearestSquared = d;
                }
            }
            SetTarget(nearest);
        }
    // The share of the throw already covered; a maximum of zero counts as no distance and avoids
    // the division.
    const float out = MaxDistance > 0.0f ? KnifeDistance / MaxDistance : 0.0f;
    TargetPosition *= 0.895f;
    if (const Entity* target = GetTarget())
        TargetPosition += (target->Position - Position) * out * Charge * k;
    // On the way out the pull is full from half distance, on the way back it falls with the
    // distance. At 100 of 200 that is 1 going out and 0.5 coming back.
    const float f = KnifeVelocity < 0.0f ? out : std::min(2.0f * out, 1.0f);
    Position += TargetPosition * 0.5f * f;
}
