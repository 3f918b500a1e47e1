/*
 * Decides whether a straight path across the room grid is open, and how far a beam travels before
 * a cell stops it. CheckLine walks a segment in 10-unit samples and hands each to CheckLineSample,
 * which picks the test by mode. A test can end the walk at once or add to the hits in LineCheck,
 * which are judged only after the last sample. GetLaserTarget uses none of this state: it moves in
 * larger strides, then backs out of the blocking cell.
 */
#include "roomgrid/RoomGrid.h"

using ZIRK::Math::Vector2;

namespace {

constexpr float kLineStep = 10.0f;
constexpr int kMaxLineHits = 8;
constexpr float kProbeOffset = 5.0f;
constexpr int kModeProbes = 0;
constexpr int kModeSamplePoint = 1;
constexpr int kModeGridEntity = 2;
constexpr int kModeProbesOverPits = 3;

constexpr float kBeamStep = 40.0f;
constexpr int kMaxBeamSteps = 62;
constexpr int kMaxBeamBackSteps = 6;

bool PassesBeam(GridCollisionClass collision)
{
    return collision == GridCollisionClass::None || collision == GridCollisionClass::Pit;
}

} // namespace

// Samples start one step past pos1 and may overshoot pos2: for a length of 25 they lie at 10, 20
// and 30.
bool RoomGrid::CheckLine(const Vector2& pos1, const Vector2& pos2, int mode, int gridPathThreshold, bool ignoreWalls,
                         bool blockBreakable) const
{
    const Vector2 delta = pos2 - pos1;
    const float length = delta.Length();
    if (length == 0.0f)
        return true;
    const Vector2 step = delta * (kLineStep / length);
    LineCheck check{mode, GetGridIndex(pos1), gridPathThreshold, ignoreWalls, blockBreakable, 0};
    for (int k = 1; kLineStep * static_cast<float>(k - 1) < length; ++k)
    {
        if (!CheckLineSample(pos1 + step * static_cast<float>(k), check))
            return false;
    }
    // Eight hits still pass and the ninth fails. In the probe modes one sample can add four, so
    // three samples can be enough.
    return check.Hits <= kMaxLineHits;
}

bool RoomGrid::CheckLineSample(const Vector2& sample, LineCheck& check) const
{
    switch (check.Mode)
    {
    case kModeProbes:
    case kModeProbesOverPits:
        return CheckLineProbe(sample + Vector2(-kProbeOffset, -kProbeOffset), check) &&
               CheckLineProbe(sample + Vector2(-kProbeOffset, kProbeOffset), check) &&
               CheckLineProbe(sample + Vector2(kProbeOffset, kProbeOffset), check) &&
               CheckLineProbe(sample + Vector2(kProbeOffset, -kProbeOffset), check);
    case kModeSamplePoint:
    {
        const int index = GetGridIndex(sample);
        if (GetGridCollision(index) != GridCollisionClass::None)
            return false;
        if (index != check.StartIndex && GetGridPath(index) > check.GridPathThreshold)
            ++check.Hits;
        return true;
    }
    case kModeGridEntity:
        return CheckLineEntity(sample, check);
    default:
        return true;
    }
}

bool RoomGrid::CheckLineProbe(const Vector2& probe, LineCheck& check) const
{
    const int index = GetGridIndex(probe);
    const GridCollisionClass collision = GetGridCollision(index);
    if (check.Mode == kModeProbesOverPits && collision == GridCollisionClass::Pit)
        return true;
    if (collision != GridCollisionClass::None)
        return false;
    // The starting cell is spared the path test, but not the collision test above.
    if (index == check.StartIndex || GetGridPath(index) <= check.GridPathThreshold)
        return true;
    if (!check.BlockBreakable || (HasGridEntity(index) && IsCrushable(index)))
        ++check.Hits;
    return true;
}

bool RoomGrid::CheckLineEntity(const Vector2& sample, const LineCheck& check) const
{
    const int index = GetGridIndex(sample);
    const GridEntityType type = GetGridEntityType(index);
    if (type == GridEntityType::RockBlock)
        return false;
    const bool passesByKind = type == GridEntityType::Door || (type == GridEntityType::Wall && check.IgnoreWalls);
    if (!passesByKind && GetGridCollision(index) > GridCollisionClass::Solid)
        return false;
    // Doors and ignored walls skip the collision test but still reach this one.
    return !(check.BlockBreakable && type != GridEntityType::Null && IsCrushable(index));
}

Vector2 RoomGrid::GetLaserTarget(const Vector2& start, const Vector2& direction) const
{
    Vector2 step = direction;
    if (step.Length() > 0.0f)
        step.Resize(kBeamStep);
    Vector2 point = start;
    // At most 62 strides of 40 are taken, 2480 units in all; a zero direction leaves the point
    // where it is.
    for (int k = 0; k < kMaxBeamSteps && PassesBeam(GetGridCollisionAtPos(point)); ++k)
        point += step;
    if (PassesBeam(GetGridCollisionAtPos(point)))
        return point;
    const Vector2 backStep = step * 0.25f;
    // One stride equals four back steps of 10, so six cover it with room for rounding. From a
    // blocked start the point can end up to 60 units behind it.
    for (int k = 0; k < kMaxBeamBackSteps; ++k)
    {
        point = point - backStep;
        if (PassesBeam(GetGridCollisionAtPos(point)))
            break;
    }
    return point;
}
