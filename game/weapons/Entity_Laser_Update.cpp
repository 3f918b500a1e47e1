/*
 * Drives a beam through its life: the first update sets it up, and later ones move it with its
 * parent, find its end, deal damage, count down its time and turn it. InitBeam decides once
 * whether it follows a path of samples, remade by RebuildPath, or is a straight line ended by
 * UpdateStraightEnd; rings go to UpdateRing instead. UpdateBeam runs from Update and again from
 * UpdateMovement after the half step, so work meant for whole frames has to check IsInterpolated.
 * An expired beam shrinks or dies, then fades until it is removed.
 */
#include <algorithm>
#include <cmath>

#include "Math/Angles.h"
#include "Math/Random.h"
#include "animation/AnmLayerFrame.h"
#include "core/LuaCallbacks.h"
#include "core/Run.h"
#include "core/StepFacts.h"
#include "core/ids/ChallengeIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/FamiliarIds.h"
#include "core/ids/MonsterIds.h"
#include "core/ids/TearFlagIds.h"
#include "core/ids/WeaponIds.h"
#include "entity/RoomServices.h"
#include "roomgrid/RoomGrid.h"
#include "weapons/Entity_Laser.h"

using ZIRK::Math::Vector2;

namespace {

constexpr float kFixedBeamLength = 300.0f;
constexpr float kOpenRayLength = 1000.0f;
constexpr float kEndMargin = 20.0f;
constexpr float kFadeFactor = 0.895f;
constexpr float kFadeGone = 0.08f;
constexpr float kLightBeamJitter = 3.0f;
// Beams of these parent kinds follow a path of samples.
constexpr int32_t kSampledParentTypes[] = {62, 263, 268, 410};
// And those of the peeling boss in this form.
constexpr int32_t kSampledParentForm = 2;
// Beams of this spawner kind reach at least a minimum length.
constexpr int32_t kLongBeamSpawner = 410;
// A player's wide beam ends this far short of its end point when judged against its start.
constexpr float kWideBeamEndInset = 50.0f;
// A bending beam: how far its curve follows the parent's sideways speed, how fast the curve may
// change per step, and the length of the bent piece.
constexpr float kBendPerSidewaysSpeed = 0.4f;
constexpr float kBendStep = 0.01125f;
constexpr float kBendSegment = 80.0f;

// The unit vector of an angle, with the tiny components of the axis directions made exact.
Vector2 BeamDirection(float degrees)
{
    Vector2 d = Vector2::FromAngle(degrees);
    if (std::fabs(d.X) < 0.0001f)
        d.X = 0.0f;
    if (std::fabs(d.Y) < 0.0001f)
        d.Y = 0.0f;
    return d;
}

bool KeepsSmoothedPathWhenTurning(int32_t variant)
{
    return variant == LaserBeam || variant == LaserThinPath || variant == LaserAuraBeam || variant == LaserPaleBeam;
}

// The cone keeps the fixed length from InitBeam and the wide beam its padded one; measuring again
// on each pass would overwrite both.
bool RebuildsStraightEnd(int32_t variant)
{
    return variant != LaserCone && variant != LaserWideBeam;
}

Vector2 PullBack(const Vector2& start, const Vector2& end, float maxDistance)
{
    // A maxDistance of 0 means no limit. With 200, an end 350 away comes back to 200 on the same
    // line, while one 150 away stays.
    if (maxDistance > 0.0f && start.Distance(end) > maxDistance)
        return start + (end - start).Normalized() * maxDistance;
    return end;
}

// How far along the beam a layered sprite's origin piece reaches: its length and its pivot.
Vector2 StartPieceReach(const ANM2& sprite, const Vector2& direction)
{
    if (sprite.GetLayerCount() <= 1)
        return Vector2();
    const AnmLayerFrame* start = sprite.MainAnimation.GetLayerFrame(0);
    return start != nullptr ? direction * (start->Height + start->YPivot) : Vector2();
}

} // namespace

void Entity_Laser::Update()
{
    // Cleared first because not every update rebuilds the path, and an old hit would otherwise
    // linger.
    GridHit = false;
    if (FirstUpdate)
    {
        // FirstUpdate must stay set until InitBeam returns: UpdateStraightEnd and the chain beam's
        // test in UpdateBeam both read it during this call.
        InitBeam();
        FirstUpdate = false;
    }
    else
    {
        if (IsCircleLaser())
            UpdateRing();
        else
            UpdateBeam();
        Entity::Update();
    }
    LuaCallbacks::PostLaserUpdate(this);
}

void Entity_Laser::UpdateMovement()
{
    if (FirstUpdate)
        return;
    MoveHalfStep();
    if (IsCircleLaser())
        UpdateRing();
    else
        UpdateBeam();
}

bool Entity_Laser::MaySampleAfterParent() const
{
    const Entity* parent = GetParent();
    if (parent == nullptr || Variant == LaserGuide)
        return false;
    if (parent->Type == EntPlayer || SpawnerType == EntPlayer)
        return true;
    for (int32_t type : kSampledParentTypes)
        if (parent->Type == type)
            return true;
    if (parent->Type == NpcPeelingBoss && parent->SubType == kSampledParentForm)
        return true;
    // Returns here either way, so active rotation alone does not give a familiar's beam a sampled
    // path.
    if (parent->Type == EntFamiliar)
        return parent->Variant == FamiliarTurret || HasTearFlag(TearFlags, TearFlagSeekTarget);
    return IsActiveRotating;
}

void Entity_Laser::InitBeam()
{
    PlayFireSound();
    if (Variant == LaserCone)
    {
        m_sprite.SetRotation(AngleDegrees);
        LaserLength = kFixedBeamLength;
        EndPoint = Position + PositionOffset + BeamDirection(AngleDegrees) * kFixedBeamLength;
        return;
    }
    SpawnImpactEffect(false);
    // Every ring runs along its samples.
    SampleLaser = IsCircleLaser() || MaySampleAfterParent();
    if (SampleLaser)
    {
        m_path.Clear();
        m_path.SampleCount = 50;
        m_path.IsCircle = IsCircleLaser() ? 1 : 0;
        m_path.HomingRadius = IsCircleLaser() ? 60.0f : 120.0f;
        if (IsCircleLaser())
            m_gridCollisionClass = EntityGridCollisionClass::None;
        // Stands after the line above so that 400 wins over both 60 and 120.
        if (m_homingType == LASER_HOMING_CHAIN)
            m_path.HomingRadius = 400.0f;
        if (IsCircleLaser())
        {
            UpdateRing();
            return;
        }
    }
    else
    {
        UpdateStraightEnd();
        // UpdateBeam does not measure a wide beam again, so this padding lasts: a length of 240
        // becomes 340, or for the long spawner kind 50 becomes 88.
        if (Variant == LaserWideBeam)
            LaserLength = SpawnerType == kLongBeamSpawner ? std::max(LaserLength, 88.0f) : LaserLength + 100.0f;
        m_sprite.SetRotation(AngleDegrees - 90.0f);
    }
    UpdateBeam();
}

void Entity_Laser::FollowParent()
{
    const Entity* parent = GetParent();
    if (parent == nullptr || DisableFollowParent)
        return;
    // Any TargetPosition other than (0, 0) pins the beam there, wherever its parent goes; (0, 0)
    // counts as not set.
    if (TargetPosition.X != 0.0f || TargetPosition.Y != 0.0f)
        Position = TargetPosition;
    else if (parent->Type == EntPlayer)
        Position = parent->Position + ParentOffset + parent->GetLaserFollowOffset();
    else if (SpawnerType == EntPlayer)
        Position = parent->Position;
    else
        Position = parent->Position + ParentOffset;
}

void Entity_Laser::UpdateStraightEnd()
{
    const Vector2 start = Position + PositionOffset;
    const Vector2 d = BeamDirection(AngleDegrees);
    const StepFacts facts = CurrentStepFacts();
    // Without a room grid a NoPits beam drops through to the open ray of 1000 units, as do the
    // classes not named here.
    if (m_gridCollisionClass == EntityGridCollisionClass::NoPits && facts.Grid != nullptr)
        EndPoint = facts.Grid->GetLaserTarget(start, d);
    else if (m_gridCollisionClass == EntityGridCollisionClass::Walls)
        EndPoint = CalculateEndPoint(start, d, FirstUpdate ? PositionOffset : Vector2(), GetParent(), kEndMargin) +
                   (FirstUpdate ? PositionOffset : Vector2());
    else
        EndPoint = start + d * kOpenRayLength;
    EndPoint = PullBack(start, EndPoint, m_maxDistance);
    LaserLength = start.Distance(EndPoint);
}

void Entity_Laser::RebuildPath()
{
    if (AngleDegrees != LastAngleDegrees && !KeepsSmoothedPathWhenTurning(Variant))
        m_path.Clear();
    const Vector2 d = BeamDirection(AngleDegrees);
    const Vector2 origin = StartPieceReach(m_sprite, d);
    const Vector2 start = Position + origin;
    EndPoint = PullBack(start, CalculateEndPoint(start, d, PositionOffset, GetParent(), kEndMargin), m_maxDistance);
    m_path.ControlPoints.Clear();
    // An end behind the start piece (a wall right at the shooter) is moved just past it.
    const bool playersWideBeam = Variant == LaserWideBeam && SpawnerType == EntPlayer;
    // The inset serves this test alone. A player's wide beam that ends 30 past its start counts as
    // 30 - 50 = -20, so its end is moved.
    const Vector2 reach = (playersWideBeam ? EndPoint - d * kWideBeamEndInset : EndPoint) - start;
    // With an origin of length 20 the path starts 40 from Position and the moved end lies at 40.1,
    // which leaves the path a direction. A one-layer sprite has a zero origin, so its end is not
    // moved.
    if (origin.Dot(reach) < 0.0f)
        EndPoint = start + origin + origin.Normalized() * 0.1f;
    m_path.Start = start + origin;
    m_path.End = EndPoint;
    // The order below matters: loop or bend gives the rough shape, homing and resampling work it
    // out, zigzag and wave displace it, and the cuts shorten the result. An earlier cut would
    // judge a path that later steps still move.
    const StepFacts facts = CurrentStepFacts();
    if (HasTearFlag(TearFlags, TearFlagCircleOwner))
        m_path.BuildLoopPath(60.0f);
    if (HasTearFlag(TearFlags, TearFlagReturnToOwner) && facts.Grid != nullptr)
        BendWithParent(d, *facts.Grid);
    int32_t mode = HomingLaser::kModeNone;
    if (HasTearFlag(TearFlags, TearFlagSeekTarget))
        mode = HomingLaser::kModeAttract;
    else if (m_homingType == LASER_HOMING_CHAIN)
        mode = HomingLaser::kModeChain;
    else if (m_homingType == LASER_HOMING_SEEK)
        mode = HomingLaser::kModeSeek;
    m_path.UpdateHoming(mode, GetParent());
    float blend = 0.9f;
    if (Variant == LaserLight)
        blend = 0.7f;
    else if (m_homingType == LASER_HOMING_SEEK)
        blend = 1.0f;
    else if (m_maxDistance > 0.0f)
        blend = 0.63f;
    m_path.Resample(blend);
    if (HasTearFlag(TearFlags, TearFlagRightAngleTurns) && !HasTearFlag(TearFlags, TearFlagCircleOwner))
        m_path.ApplyZigzag(static_cast<float>(Index), Run::ManagerFrameCount());
    if (HasTearFlag(TearFlags, TearFlagSideWave))
        m_path.ApplyWave(Run::ManagerFrameCount(), facts.FrameCount);
    if (facts.Grid != nullptr && m_gridCollisionClass != EntityGridCollisionClass::None &&
        !HasTearFlag(TearFlags, TearFlagPassObstacles))
    {
        GridHit = m_path.CutAtGrid(PositionOffset * 0.4f, static_cast<int32_t>(m_gridCollisionClass), *facts.Grid);
        if (m_homingType == LASER_HOMING_SEEK)
            m_path.CutAtWall(PositionOffset, *facts.Grid);
    }
    const Entity* parent = GetParent();
    const bool shooterSide = parent != nullptr && (parent->Type == EntPlayer || parent->Type == EntFamiliar);
    if (facts.Challenge == ChallengeFear && !shooterSide)
        m_path.CutAtPlayer();
    // Must stay last: the splits and the bounce read the finished samples, and the bounce takes
    // its direction from the final two.
    FinishSampledBeam();
}

// The curve eases towards the parent's sideways speed, so a beam swept by a moving shooter trails.
void Entity_Laser::BendWithParent(const Vector2& d, const RoomGrid& grid)
{
    if (const Entity* parent = GetParent())
    {
        // For d = (1, 0) the side axis is (0, -1), so a parent moving at (0, -2) gives side = 2
        // and a target of 0.8. From 0 the curve gets there in 72 calls of at most 0.01125 each.
        // Sideways speeds above 2.5 hit the limit of 1.
        const float side = parent->Velocity.Dot(Vector2(d.Y, -d.X));
        const float target = std::clamp(kBendPerSidewaysSpeed * side, -1.0f, 1.0f);
        CurveStrength += std::clamp(target - CurveStrength, -kBendStep, kBendStep);
    }
    m_path.BuildCurvedPath(d, PositionOffset, kBendSegment, CurveStrength, m_maxDistance, grid);
}

void Entity_Laser::UpdateBeam()
{
    FollowParent();
    // The difference of two random numbers gathers around 0, so the beam flickers by up to 3
    // degrees about its start angle and does not drift away from it.
    if (Variant == LaserLight)
        AngleDegrees = StartAngleDegrees + (RandomFloat() - RandomFloat()) * kLightBeamJitter;
    if (SampleLaser)
    {
        // A chain beam keeps the path it first took through its targets.
        if (m_homingType != LASER_HOMING_CHAIN || FirstUpdate)
            RebuildPath();
    }
    else if (RebuildsStraightEnd(Variant))
    {
        UpdateStraightEnd();
        PlaceStraightImpact(BeamDirection(AngleDegrees));
    }
    if (const Entity* parent = GetParent(); parent != nullptr && parent->IsDead())
        Die();
    // A shrinking beam still deals damage further down, while a dead one only fades, since IsDead
    // makes it quiet.
    if (IsDead() || Shrink)
    {
        Fade();
        if (!Exists())
            return;
    }
    const StepFacts facts = CurrentStepFacts();
    // A variant outside the table of beams is drawn only, as the guide is.
    const bool knownKind = Variant >= LaserBeam && Variant <= LaserPaleBeam;
    // Damage falls only on even frames, outside the half step, and not in the frame the beam
    // spawned.
    const bool quiet = Variant == LaserGuide || !knownKind || IsDead() ||
                       HasEntityFlags(EntityFlag::InterpolationUpdate) || Run::IsPaused() ||
                       facts.FrameCount % 2 != 0 || IsInterpolated() || facts.FrameCount == GetSpawnFrame();
    if (!quiet)
        DoDamage();
    else if (SampleLaser)
        m_path.Simplify(0.001f);
    if (!IsInterpolated())
        CountDown();
    TurnActively();
    // Saved after TurnActively, so RebuildPath does not take an active turn for a change of angle.
    // An angle set from outside between passes, or the light beam's jitter, does count.
    LastAngleDegrees = AngleDegrees;
}

void Entity_Laser::Fade()
{
    if (Variant == LaserLight || Variant == LaserCone)
    {
        Remove();
        return;
    }
    // From a width of 1 this takes 23 passes: 0.895 to the 23rd power is about 0.078, the first
    // value below 0.08.
    m_sprite.Scale.X *= kFadeFactor;
    if (m_sprite.Scale.X < kFadeGone)
        Remove();
}

void Entity_Laser::CountDown()
{
    // A Timeout of 0 or less means no time limit. It also makes the expiry below run once: 1 drops
    // to 0, and later calls return here.
    if (Timeout <= 0)
        return;
    if (--Timeout > 0)
        return;
    // These kinds narrow while still active; the others die and are faded by UpdateBeam from its
    // next pass.
    const bool shrinks = Variant == LaserBeam || Variant == LaserBurstBeam || Variant == LaserPaleBeam || (Variant == LaserWideBeam && SpawnerType == EntPlayer);
    if (shrinks)
        Shrink = true;
    else
        Die();
}

void Entity_Laser::TurnActively()
{
    if (!IsActiveRotating)
        return;
    if (RotationDelay > 0)
    {
        --RotationDelay;
        return;
    }
    if (RotationDegrees == 0.0f)
        return;
    // Half a turn step per pass: the interpolated pass takes the other half.
    const float step = RotationSpd * 0.5f;
    // RotationDegrees is what is left to turn: 90 at a speed of 3 takes 1.5 per pass and ends
    // after 60 passes. The speed needs the same sign as the remainder, or the remainder grows and
    // the turn never ends.
    RotationDegrees -= step;
    AngleDegrees += step;
    m_sprite.SetRotation(NormalizeAngle(AngleDegrees - 90.0f));
    // RotationDegrees + step is the remainder before this pass, so a change of sign means the goal
    // was passed: 1 left with a step of 1.5 gives -0.5 and stops.
    if (RotationDegrees == 0.0f || (RotationDegrees < 0.0f) != (RotationDegrees + step < 0.0f))
        IsActiveRotating = false;
}
