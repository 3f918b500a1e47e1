/*
 * Runs one update of a ring-shaped laser: its radius, lifetime, place in the room, path and
 * damage. The radius is worked out once and shared by the wall test, the clamp, the impact effect
 * and the path. The ring's position must be settled before the path is built around it, and the
 * blend used for resampling may be changed while doing so. Interpolated updates still rebuild the
 * path, but they neither count down the lifetime nor deal damage.
 */
#include <algorithm>
#include <cmath>

#include "core/Run.h"
#include "core/StepFacts.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/TearFlagIds.h"
#include "core/ids/WeaponIds.h"
#include "entity/EntityList.h"
#include "entity/RoomServices.h"
#include "roomgrid/RoomGrid.h"
#include "weapons/Entity_Laser.h"

using ZIRK::Math::Vector2;

namespace {

constexpr float kDriftSlowing = 0.8f;
constexpr float kThrobAmplitude = 20.0f;
constexpr float kDistanceReach = 500.0f;
constexpr float kDistanceGrowth = 50.0f;
constexpr float kRingBlend = 0.3f;
constexpr float kWrapMargin = -200.0f;
// A flying ring that heads into a wall, or wraps, lives on for these frames.
constexpr int32_t kWallTimeout = 10;
constexpr int32_t kWrapTimeout = 45;
constexpr float kIntoWall = -0.75f;
// Full strength lasts until Timeout drops below this; a Timeout of 10 then gives an alpha of 10 /
// 20 = 0.5.
constexpr int32_t kFadeFrames = 20;
constexpr int32_t kAuraEvery = 30;
constexpr int32_t kHitCountdown = 30;

// A zero vector comes back unchanged, so a dot product with it is 0 and no division by zero length
// takes place.
Vector2 Unit(const Vector2& v)
{
    return v.LengthSquared() > 0.0f ? v.Normalized() : v;
}

} // namespace

// The throb swings the radius by up to 20 either way, one cycle taking about 126 frames. Growing
// and dwindling depend on the distance to the player: at 250 units each adds 25, at 500 growing
// adds 50 and dwindling nothing. With both flags the two always sum to 50.
float Entity_Laser::RingRadius() const
{
    float r = Radius;
    if (HasTearFlag(TearFlags, TearFlagHoverMergeBurst))
        r += kThrobAmplitude * std::sin(static_cast<float>(Run::ManagerFrameCount()) * 0.05f);
    const bool grows = HasTearFlag(TearFlags, TearFlagGrowInFlight);
    const bool dwindles = HasTearFlag(TearFlags, TearFlagDwindle);
    if (!grows && !dwindles)
        return r;
    const Entity* parent = GetParent();
    const Entity* player = parent != nullptr && parent->Type == EntPlayer ? parent : Run::Player(0);
    // The cap keeps growth at 50 or less and stops the dwindling term from going negative. With no
    // player the distance is 0, so only dwindling adds anything.
    const float distance = player != nullptr ? std::min(player->Position.Distance(Position), kDistanceReach) : 0.0f;
    if (grows)
        r += distance * kDistanceGrowth / kDistanceReach;
    if (dwindles)
        r += (1.0f - distance / kDistanceReach) * kDistanceGrowth;
    return r;
}

void Entity_Laser::UpdateRing()
{
    const bool logic = !IsInterpolated();
    if (SubType == LaserSubTypeDriftingRing && logic)
        Friction *= kDriftSlowing;
    m_path.ControlPoints.Clear();
    m_path.Start = Position;
    m_path.End = Vector2();
    const float r = RingRadius();
    if (logic && SubType != LaserSubTypeDriftingRing)
    {
        // A Timeout of 0 means no limit; only a positive one counts down, and the ring is removed
        // on the update that brings it to 0.
        if (Timeout > 0 && --Timeout == 0)
        {
            Remove();
            return;
        }
        const Entity* parent = GetParent();
        if (SubType == LaserSubTypeFollowingRing && (parent == nullptr || parent->IsDead()))
        {
            Remove();
            return;
        }
        const RoomGrid* grid = CurrentStepFacts().Grid;
        if (SubType == LaserSubTypeFlyingRing && !HasTearFlag(TearFlags, TearFlagWrapAround) && grid != nullptr)
        {
            // The vector from Position to the clamped point leads away from the wall, and is zero
            // while the ring fits in the room. A result below -0.75 means heading within about 41
            // degrees of straight into the wall; a 45 degree approach gives -0.71 and does not
            // count. This must run before KeepRingInRoom clamps Position, which would erase the
            // overlap.
            const Vector2 kept = grid->ClampPosition(Position, r, r, r, r);
            if (Unit(Velocity).Dot(Unit(kept - Position)) < kIntoWall && Timeout == 0)
                Timeout = kWallTimeout;
        }
    }
    // Passed by reference: a wrap raises it to 1, so KeepRingInRoom has to run before Resample.
    float blend = kRingBlend;
    KeepRingInRoom(r, blend);
    PlaceRingImpact(r);
    m_path.BuildRingPath(Position, HasTearFlag(TearFlags, TearFlagSeekTarget) ? 1 : 0, GetParent(), r);
    m_path.Resample(blend);
    m_path.Simplify(0.001f);
    const StepFacts facts = CurrentStepFacts();
    if (HasTearFlag(TearFlags, TearFlagSideWave))
        m_path.ApplyWave(Run::ManagerFrameCount(), facts.FrameCount);
    // GridHit keeps its earlier value when the ring ignores the grid or there is none.
    if (m_gridCollisionClass != EntityGridCollisionClass::None && facts.Grid != nullptr)
        GridHit = m_path.CutAtGrid(PositionOffset * 0.8f, static_cast<int32_t>(m_gridCollisionClass), *facts.Grid);
    if (IsDead() || !logic || HasEntityFlags(EntityFlag::InterpolationUpdate) || Run::IsPaused())
        return;
    // The aura hits everything in its circle every 30 frames; other variants use DoDamage on every
    // second frame.
    if (Variant == LaserAuraBeam)
    {
        if (facts.FrameCount % kAuraEvery == 0)
            DamageInRadius();
    }
    else if (facts.FrameCount % 2 == 0)
        DoDamage();
}

// A following ring copies its parent's place and returns before the clamp, so walls do not hold it
// back. Other rings are either clamped or wrapped, and wrapping waits for a non-interpolated
// update.
void Entity_Laser::KeepRingInRoom(float radius, float& blend)
{
    const RoomGrid* grid = CurrentStepFacts().Grid;
    if (SubType == LaserSubTypeFollowingRing)
    {
        const Entity* parent = GetParent();
        if (parent != nullptr && !DisableFollowParent)
        {
            Position = parent->Position + ParentOffset;
            Velocity = parent->Velocity;
        }
        // The ring fades over its last frames.
        if (Variant == LaserBeam || Variant == LaserPaleBeam)
            m_sprite.Color = ColorMod(1.0f, 1.0f, 1.0f,
                                      static_cast<float>(std::min(Timeout, kFadeFrames)) / kFadeFrames, 0.0f, 0.0f, 0.0f);
        return;
    }
    if (grid == nullptr)
        return;
    if (!HasTearFlag(TearFlags, TearFlagWrapAround))
    {
        Position = grid->ClampPosition(Position, radius, radius, radius, radius);
        return;
    }
    if (IsInterpolated())
        return;
    const Vector2 wrapped = grid->WrapPosition(Position, kWrapMargin, kWrapMargin, kWrapMargin, kWrapMargin);
    if (wrapped.DistanceSquared(Position) > 0.0f)
    {
        // No smoothing across the jump.
        blend = 1.0f;
        // Only the first wrap starts the countdown; later wraps leave a running Timeout alone.
        if (SubType == LaserSubTypeFlyingRing && Timeout == 0)
            Timeout = kWrapTimeout;
    }
    Position = wrapped;
}

void Entity_Laser::PlaceRingImpact(float radius)
{
    Entity* impact = GetChild();
    if (Variant != LaserLight || impact == nullptr)
        return;
    Vector2 at = Position;
    const RoomGrid* grid = CurrentStepFacts().Grid;
    // Clamps the place the ring is about to reach, so the effect does not run ahead into a wall. A
    // flying ring then steps back by Velocity: with Friction 1 and no wall near, that lands on
    // Position again.
    if (!IsInterpolated() && !HasTearFlag(TearFlags, TearFlagWrapAround) && SubType != LaserSubTypeFollowingRing &&
        grid != nullptr)
        at = grid->ClampPosition(Position + Velocity * Friction, radius, radius, radius, radius);
    impact->Position = SubType == LaserSubTypeFlyingRing ? at - Velocity : at;
    impact->SetColor(m_sprite.Color, -1, 255, false, true);
    impact->PositionOffset = PositionOffset;
}

void Entity_Laser::DamageInRadius()
{
    EntityList* list = ActiveRoom().RoomEntities();
    if (list == nullptr)
        return;
    const EntityRef source = EntityRef::FromEntity(this);
    // The query also returns bombs, so the check below narrows it to vulnerable enemies. It covers
    // the whole disc of the plain Radius, without the throb or distance terms.
    for (Entity* entity : list->QueryRadius(Position, Radius, static_cast<uint32_t>(EntityPartition::BombOrEnemy)))
        if (entity->IsVulnerableEnemy())
            entity->TakeDamage(CollisionDamage, 0, source, kHitCountdown);
}
