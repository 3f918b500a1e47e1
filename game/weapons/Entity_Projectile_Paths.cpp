// The paths an enemy shot may fly: spiralling, curving, levelling out towards the player, waving
// sideways, zigzagging and coming back to its parent.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "core/LuaCallbacks.h"
#include "core/Run.h"
#include "entity/EntityList.h"
#include "entity/FirstPlayer.h"
#include "entity/RoomServices.h"
#include "roomgrid/RoomGrid.h"
#include "weapons/Entity_Laser.h"
#include "weapons/Entity_Projectile.h"
#include "weapons/WeaponPlayerCalls.h"

using ZIRK::Math::Vector2;

namespace {

// Steers a shot by its flags: every method here leaves the shot alone unless a matching bit is
// set. Wave shifts Position and leaves Velocity as it was, while the others turn Velocity; of
// those, TurnLevelToPlayer also doubles the speed. Zigzag acts on fixed frame counts, so it needs
// exactly one call per frame. ReturnToParent can remove the shot, and its result tells the caller
// whether the shot still exists.
constexpr float kPi = 3.1415927f;
constexpr float kTwoPi = 6.2831855f;
constexpr int32_t kWavePeriod = 30;

// The unit vector of (v.y, -v.x): a sideways wave's direction; zero for a still shot.
Vector2 Across(const Vector2& v)
{
    return Vector2(v.Y, -v.X).Normalized();
}

// Clockwise on screen for a positive angle in radians.
Vector2 Rotated(const Vector2& v, float angle)
{
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    return Vector2(v.X * c - v.Y * s, v.Y * c + v.X * s);
}

} // namespace

void Entity_Projectile::Spiral()
{
    if (!HasFlag(ProjectileSpiralClockwise) && !HasFlag(ProjectileSpiralCounterClockwise))
        return;
    const Vector2 r = Position - TargetPosition;
    const Vector2 t = HasFlag(ProjectileSpiralCounterClockwise) ? Vector2(r.Y, -r.X) : Vector2(-r.Y, r.X);
    const float speed = Velocity.Length();
    // Half of the outward vector plus the full sideways one points about 27 degrees outside a
    // circle round TargetPosition, so the path widens. For r = (10, 0) counter-clockwise, u is (5,
    // -10). With both flags set, counter-clockwise wins.
    const Vector2 u = r * 0.5f + t;
    Velocity = u == Vector2() ? u * speed : u.Normalized() * speed;
}

void Entity_Projectile::Curve()
{
    if (!HasFlag(ProjectileCurveClockwise) && !HasFlag(ProjectileCurveCounterClockwise))
        return;
    const float speed = Velocity.Length();
    const Vector2 p = HasFlag(ProjectileCurveCounterClockwise) ? Vector2(Velocity.Y, -Velocity.X)
                                                                : Vector2(-Velocity.Y, Velocity.X);
    // p is already as long as the speed, so the turn per call has the tangent speed x
    // CurvingStrength: speed 10 and strength 0.01 add 1 sideways to 10 forward, about 6 degrees.
    // The added length is taken off again below.
    Velocity += p * (speed * CurvingStrength);
    if (Velocity != Vector2())
        Velocity = Velocity.Normalized() * speed;
}

void Entity_Projectile::TurnLevelToPlayer()
{
    if (!HasFlag(ProjectileTurnLevelToPlayer))
        return;
    const RoomGrid* grid = CurrentStepFacts().Grid;
    const float left = grid != nullptr ? grid->GetTopLeftPos().X : 0.0f;
    const float right = grid != nullptr ? grid->GetBottomRightPos().X : 0.0f;
    for (int32_t i = 0; i < Run::NumPlayers(); ++i)
    {
        const Entity* player = Run::Player(i);
        if (player == nullptr)
            continue;
        const Vector2 d = player->Position - Position;
        const float level = d.Normalized().Y;
        // Accepts a player from slightly below to moderately above the shot: d = (100, -30) gives
        // -0.29 and passes, (100, 10) gives 0.1 and fails. Without a grid both edges are 0, which
        // leaves X from -120 to 120.
        if (!(level > -0.4f && level < 0.05f && Position.X > left - 120.0f && Position.X < right + 120.0f))
            continue;
        const float speed = Velocity.Length() * 2.0f;
        Velocity = Vector2(speed * d.X > 0.0f ? speed : -speed, 0.0f);
        // Dropping the flag makes this a single turn; otherwise the speed would double again on
        // the next call.
        ProjectileFlags &= ~ProjectileFlag(ProjectileTurnLevelToPlayer);
        return;
    }
}

void Entity_Projectile::Wave(float share)
{
    const float frame = static_cast<float>(GetFrameCount());
    if (HasFlag(ProjectilePulseAlongPath))
        Position += Velocity * (std::sin(frame * kTwoPi / kWavePeriod) * share);
    const float t = frame + static_cast<float>(WiggleFrameOffset);
    if (HasFlag(ProjectileWiggle))
        Position += Across(Velocity) * (3.0f * std::cos(t * kTwoPi / kWavePeriod) * share);
    // The sideways step grows from 3 at t = 0 to 7 at t = 100 and stays there.
    if (HasFlag(ProjectileGrowingWiggle))
        Position += Across(Velocity) * ((std::min(0.04f * t, 4.0f) + 3.0f) * std::cos(t * kTwoPi / kWavePeriod) * share);
}

void Entity_Projectile::Zigzag()
{
    const int32_t frame = GetFrameCount();
    struct Schedule
    {
        eProjectileFlag Flag;
        int32_t Period;
        int32_t Turn;
        float Angle;
    };
    // The second turn falls where the zigzag has crossed its line again: trunc(p sqrt 2 / (sqrt 2 + 1)).
    static const Schedule kSchedules[] = {
        {ProjectileZigzagWide, 30, 17, kPi * 0.75f},
        {ProjectileZigzagTight, 15, 8, kPi * 0.5f},
    };
    for (const Schedule& schedule : kSchedules)
    {
        if (!HasFlag(schedule.Flag))
            continue;
        // The first turn is only 45 degrees, so that the later ones swing evenly about the
        // original line. For the tight schedule the heading goes to +45 at frame 1, -45 at 8 and
        // +45 at 15.
        if (frame == 1)
            Velocity = Rotated(Velocity, kPi * 0.25f);
        else if (frame % schedule.Period == schedule.Turn)
            Velocity = Rotated(Velocity, -schedule.Angle);
        else if (frame % schedule.Period == 0)
            Velocity = Rotated(Velocity, schedule.Angle);
    }
}

bool Entity_Projectile::ReturnToParent()
{
    const Entity* parent = GetParent();
    if (!HasFlag(ProjectileReturnToParent) || parent == nullptr)
        return true;
    const Vector2 d = parent->Position - Position;
    const float distance = d.Length();
    const float speed = Velocity.Length();
    Velocity = distance == 0.0f ? d : d * (speed / distance);
    // A step longer than the way left would overshoot, so the shot ends here: speed 10 at distance
    // 8 removes it, at distance 12 it flies on.
    if (Velocity.LengthSquared() <= d.LengthSquared())
        return true;
    Remove();
    return false;
}
