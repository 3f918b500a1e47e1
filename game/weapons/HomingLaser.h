#pragma once

#include <cstdint>

#include "Math/Vector2.h"
#include "weapons/BoundedList.h"

class Entity;
class RoomGrid;

// One point of a path's cubic Bezier shape with its two handles.
struct BezierPoint
{
    ZIRK::Math::Vector2 Position;
    ZIRK::Math::Vector2 HandleIn;
    ZIRK::Math::Vector2 HandleOut;
};

// The bendable path that sampled beams follow and path knives fly along: a few Bezier control
// points (the shape), evenly spaced samples of it (what is drawn and what hits), smoothed over
// time so that the far end trails the start. Angles inside are radians.
class HomingLaser
{
public:
    static constexpr int32_t kMaxControlPoints = 32;
    static constexpr int32_t kMaxSamples = 128;
    static constexpr int32_t kMaxTargets = 64;
    using Controls = BoundedList<BezierPoint, kMaxControlPoints>;
    using SampleList = BoundedList<ZIRK::Math::Vector2, kMaxSamples>;
    using TargetList = BoundedList<ZIRK::Math::Vector2, kMaxTargets>;

    // Homing modes of UpdateHoming.
    static constexpr int32_t kModeNone = 0;
    static constexpr int32_t kModeAttract = 1;
    static constexpr int32_t kModeChain = 4;
    static constexpr int32_t kModeSeek = 5;

    // Empties the control points and the three sample lists.
    void Clear();

    // The point of segment k (control points k and k+1) at t; t may lie beyond 0..1.
    ZIRK::Math::Vector2 EvaluateSegment(int32_t segment, float t) const;
    // Squared distance from point to the curve from control a to control b, approximated by
    // five chords; t, when given, receives the curve parameter of the last improvement.
    static float GetSegmentDistance(const ZIRK::Math::Vector2& point, const BezierPoint& a, const BezierPoint& b,
                                    float* t = nullptr);

    // Builds the straight path when there is none, then bends it towards the room's targets.
    void UpdateHoming(int32_t mode, const Entity* owner);
    // The bending itself, towards targets in order; the room rectangle bounds the seek mode.
    void BendTowards(int32_t mode, TargetList& targets, const ZIRK::Math::Vector2& roomTopLeft,
                     const ZIRK::Math::Vector2& roomBottomRight);
    void ComputeRightAngleHandles();
    void ComputeSmoothHandles(float strength);
    void Resample(float blend);
    void Simplify(float threshold);

    // Shapes, deformations and trims (HomingLaser_Shapes.cpp).
    void BuildLoopPath(float radius);
    void BuildCurvedPath(const ZIRK::Math::Vector2& direction, const ZIRK::Math::Vector2& offset, float segmentLength,
                         float curve, float maxDistance, const RoomGrid& grid);
    void BuildRingPath(const ZIRK::Math::Vector2& centre, int32_t mode, const Entity* owner, float radius);
    void ApplyWave(int32_t managerFrame, int32_t gameFrame);
    void ApplyZigzag(float phase, int32_t managerFrame);
    bool CutAtGrid(const ZIRK::Math::Vector2& offset, int32_t gridClass, const RoomGrid& grid);
    void CutAtWall(const ZIRK::Math::Vector2& offset, const RoomGrid& grid);
    // Stops the samples where they come near the first player.
    void CutAtPlayer();
    void CutNear(const ZIRK::Math::Vector2& point);
    // Where the samples first pass a familiar of the variant in the room: the samples end
    // there, and point and direction receive the crossing and the beam's direction at it.
    bool FindFamiliarCrossing(ZIRK::Math::Vector2& point, ZIRK::Math::Vector2& direction, int32_t variant);
    bool CutAtCrossing(ZIRK::Math::Vector2& point, ZIRK::Math::Vector2& direction, Entity* const* familiars,
                       int32_t count);

    ZIRK::Math::Vector2 Start;
    ZIRK::Math::Vector2 End;
    float HomingRadius = 0.0f;
    int32_t SampleCount = 50;
    uint64_t TearFlags = 0;
    SampleList Samples;
    SampleList NonOptimizedSamples;
    SampleList SmoothedSamples;
    int32_t IsCircle = 0;
    float Length = 0.0f;
    Controls ControlPoints;

private:
    void InsertAttractTargets(TargetList& targets);
    void MoveKeptPoints(TargetList& targets);
    void ChainThrough(const TargetList& targets);
    void SeekTarget(const ZIRK::Math::Vector2& target, const ZIRK::Math::Vector2& roomTopLeft,
                    const ZIRK::Math::Vector2& roomBottomRight);
    ZIRK::Math::Vector2 EvaluatePath(float u) const;
    void BlendSamples(const SampleList& fresh, float blend);
};
