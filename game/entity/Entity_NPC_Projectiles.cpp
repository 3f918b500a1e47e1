/*
 * Turns a wish to shoot into spawned projectiles. FireProjectilesAtTarget runs the cooldown and
 * delay counters and hands an aimed velocity to FireProjectiles, which first builds a list of
 * start velocities from the mode and then spawns one projectile for each, all sharing one shot
 * record. FireBossProjectiles goes without that list and draws a random velocity, fall and size
 * for each shot. Both pass their record through AddShooterFlags, which adds the shooter's status
 * bits and returns the speed factor.
 */
#include <cmath>

#include "Math/Random.h"
#include "System/Log.h"
#include "entity/Entity_NPC.h"
#include "roomgrid/RoomGrid.h"
#include "entity/RoomServices.h"

using ZIRK::Math::Vector2;

namespace {

// The most shots one volley spawns: a ring count comes from scripts too, and an unbounded
// one would churn the projectile pool.
constexpr int32_t kMaxVolleyShots = 64;
constexpr float kTwoPi = 6.2831855f;
constexpr int32_t kAimFrames = 7;
constexpr float kAimSpeed = 7.0f;
constexpr uint64_t kShotSlowed = 1ull << 24;
constexpr uint64_t kShotCharmed = 1ull << 7;
constexpr uint64_t kShotFriendly = 1ull << 31;
constexpr uint64_t kShotChampionOrange = 1ull << 9;
constexpr uint64_t kShotChampionWhite = 1ull << 4;

// v turned by the angle whose cosine is c and whose sine is s.
Vector2 Turn(const Vector2& v, float c, float s)
{
    return Vector2(v.X * c - v.Y * s, v.X * s + v.Y * c);
}

// The start velocities of one volley. Add drops whatever comes after the 64th, so the array is
// never overrun.
struct Volley
{
    Vector2 Shots[kMaxVolleyShots];
    int32_t Count = 0;

    void Add(const Vector2& v)
    {
        if (Count < kMaxVolleyShots)
            Shots[Count++] = v;
    }
    // Adds two shots mirrored about v, where c and s are the cosine and sine of their angle.
    // Spread multiplies the sine alone, so it changes speed as well as angle: 0.961 and 0.276 give
    // 16 degrees, while a spread of 2 gives about 30 degrees and shots some 11 percent faster. A
    // spread of 0 puts both on the line of v.
    void AddPair(const Vector2& v, float c, float s, float spread, float scale)
    {
        Add(Turn(v, c, s * spread) * scale);
        Add(Turn(v, c, -s * spread) * scale);
    }
};

void AddCross(Volley& volley, float a)
{
    volley.Add(Vector2(a, 0));
    volley.Add(Vector2(-a, 0));
    volley.Add(Vector2(0, a));
    volley.Add(Vector2(0, -a));
}

void AddDiagonals(Volley& volley, float a)
{
    volley.Add(Vector2(a, a));
    volley.Add(Vector2(-a, a));
    volley.Add(Vector2(a, -a));
    volley.Add(Vector2(-a, -a));
}

// Here v is no direction: X is the speed and Y the number of shots. A Y of 8 places shots 45
// degrees apart, the first 45 degrees past CircleAngle and the last, after a full turn, on
// CircleAngle itself.
void AddRing(Volley& volley, const Vector2& v, const Entity_NPC::ProjectileParams& params)
{
    // Compared as a float first: a huge or non-finite count from a script has no integer.
    const float wanted = std::floor(v.Y + 0.5f);
    // Written as a negated test so that a NaN count is refused along with counts below one.
    if (!(wanted >= 1.0f))
        return;
    int32_t count = kMaxVolleyShots;
    // An infinite or oversized count ends here and keeps the 64 set above; only a value known to
    // fit is converted to an integer.
    if (wanted > static_cast<float>(kMaxVolleyShots))
        Log(LOG_WARN, "A ring of %.0f shots is cut to %d\n", static_cast<double>(wanted), kMaxVolleyShots);
    else
        count = static_cast<int32_t>(wanted);
    const bool limited = params.FireDirectionLimit != Vector2();
    for (int32_t k = 1; k <= count; ++k)
    {
        const float angle = params.CircleAngle + static_cast<float>(k) * kTwoPi / static_cast<float>(count);
        const Vector2 direction(std::cos(angle), std::sin(angle));
        // Refused shots leave a gap, since the spacing still follows the full count. With a unit
        // FireDirectionLimit and a DotProductLimit of 0.5, the shots less than 60 degrees from
        // that direction remain.
        if (limited && !(params.DotProductLimit < direction.Dot(params.FireDirectionLimit)))
            continue;
        volley.Add(direction * v.X);
    }
}

// Modes 0 to 5 are fans around v, 6 to 8 use only v.X as a speed along fixed directions, and 9 is
// the ring. An unknown mode leaves the volley empty, so nothing is spawned.
void BuildVolley(Volley& volley, const Vector2& v, int32_t mode, const Entity_NPC::ProjectileParams& params)
{
    const float spread = params.Spread;
    switch (mode)
    {
    case 0: volley.Add(v); break;
    case 1: volley.AddPair(v, 0.961f, 0.276f, spread, 1.0f); break;
    case 2:
        volley.Add(v);
        volley.AddPair(v, 0.961f, 0.276f, spread, 0.9f);
        break;
    case 3:
        volley.Add(v);
        volley.AddPair(v, 0.914f, 0.407f, spread, 1.0f);
        break;
    case 4:
        volley.AddPair(v, 0.99f, 0.139f, spread, 1.0f);
        volley.AddPair(v, 0.914f, 0.407f, spread, 0.9f);
        break;
    case 5:
        volley.Add(v);
        volley.AddPair(v, 0.978f, 0.208f, spread, 1.0f);
        volley.AddPair(v, 0.914f, 0.407f, spread, 1.0f);
        break;
    case 6: AddCross(volley, v.X); break;
    // The factor is one over the square root of two, which makes diagonal shots as fast as
    // straight ones: a speed of 10 becomes 7.07 on each axis.
    case 7: AddDiagonals(volley, v.X * 0.70710677f); break;
    case 8:
        AddCross(volley, v.X);
        AddDiagonals(volley, v.X * 0.70710677f);
        break;
    case 9: AddRing(volley, v, params); break;
    default: break;
    }
}

} // namespace

void Entity_NPC::FireProjectiles(const Vector2& position, const Vector2& velocity, int32_t mode,
                                 const ProjectileParams& params)
{
    Volley volley;
    BuildVolley(volley, velocity, mode, params);
    // These two groups must follow the mode numbers in BuildVolley: a new fan mode has to be added
    // here as well.
    const bool fan = mode >= 0 && mode <= 5;
    const bool quick = mode == 2 || mode == 4 || mode == 5;
    ProjectileShot shot;
    shot.SetsFall = fan;
    shot.FallingSpeed = quick ? -4.0f : -3.0f;
    shot.FallingAccel = 0.1f;
    shot.HeightModifier = params.HeightModifier;
    shot.FallingSpeedModifier = params.FallingSpeedModifier;
    shot.FallingAccelModifier = params.FallingAccelModifier;
    shot.Scale = m_isChampion ? params.Scale * 1.4f : params.Scale;
    shot.Flags = params.BulletFlags;
    shot.HomingStrength = params.HomingStrength;
    shot.CurvingStrength = params.CurvingStrength;
    shot.Acceleration = params.Acceleration;
    shot.WiggleFrameOffset = params.WiggleFrameOffset;
    shot.ChangeFlags = params.ChangeFlags;
    shot.ChangeVelocity = params.ChangeVelocity;
    shot.ChangeTimeout = params.ChangeTimeout;
    // Has to come after Flags is filled from the parameters, because it adds bits to them, and
    // before the loop, because all shots share the record.
    const float slowdown = AddShooterFlags(shot);

    for (int32_t i = 0; i < volley.Count; ++i)
    {
        Entity* projectile =
            ActiveRoom().Spawn(EntProjectile, params.Variant, position + params.PositionOffset, volley.Shots[i], this,
                               0, Random());
        if (projectile == nullptr)
        {
            Log(LOG_ASSERT, "Failed to spawn Projectile");
            continue;
        }
        // Quick shots gain a fifth in speed and take along 40 percent of the shooter's motion: 10
        // with a shooter moving at 5 the same way gives 14. The multiplier below then scales the
        // sum, so a slowed shooter halves the inherited part too.
        if (quick)
            projectile->Velocity = projectile->Velocity * 1.2f + Velocity * 0.4f;
        projectile->Velocity = projectile->Velocity * (params.VelocityMulti * slowdown);
        projectile->ApplyProjectileShot(shot);
        projectile->SetColor(params.Color, -1, 255, false, false);
        projectile->TargetPosition = params.TargetPosition;
        projectile->DepthOffset = params.DepthOffset - params.PositionOffset.Y;
        // Tests the shot and not the shooter, so a charm bit that came in through BulletFlags also
        // sets the parent.
        if ((shot.Flags & kShotCharmed) != 0)
            projectile->SetParent(this);
    }
}

// Marks the shot with the shooter's status and champion colour; returns the speed factor of
// a slowed shooter.
float Entity_NPC::AddShooterFlags(ProjectileShot& shot) const
{
    float slowdown = 1.0f;
    if (HasEntityFlags(EntityFlag::Slowed))
    {
        slowdown = 0.5f;
        shot.Flags |= kShotSlowed;
    }
    if (HasEntityFlags(EntityFlag::Charmed))
        shot.Flags |= kShotCharmed;
    if (HasEntityFlags(EntityFlag::Friendly))
        shot.Flags |= kShotFriendly;
    if (m_isChampion && m_championColor == 3)
        shot.Flags |= kShotChampionOrange;
    if (m_isChampion && m_championColor == 8)
        shot.Flags |= kShotChampionWhite;
    return slowdown;
}

// Returns the last projectile that was spawned, or null when count is zero or less or every spawn
// failed. A larger count is cut to 64 without a message.
Entity* Entity_NPC::FireBossProjectiles(int32_t count, const Vector2& target, float trajectory,
                                        const ProjectileParams& params)
{
    Entity* last = nullptr;
    for (int32_t i = 0; i < count && i < kMaxVolleyShots; ++i)
    {
        Vector2 velocity;
        // A zero target means no target, and the shot leaves in a random direction at speed 7.
        // Otherwise it flies at 7 towards the target with a random push added, whose length is at
        // most half of that for draws up to 1.
        if (target != Vector2())
        {
            const float angle = RandomFloat() * kTwoPi;
            velocity = (target - Position).Normalized() * kAimSpeed +
                       Vector2(std::cos(angle), std::sin(angle)) * (RandomFloat() * 3.5f);
        }
        else
        {
            const float angle = RandomFloat() * kTwoPi;
            velocity = Vector2(std::cos(angle), std::sin(angle)) * kAimSpeed;
        }
        Entity* projectile =
            ActiveRoom().Spawn(EntProjectile, params.Variant, Position + params.PositionOffset, velocity, this, 0,
                               Random());
        if (projectile == nullptr)
        {
            Log(LOG_ASSERT, "Failed to spawn Projectile");
            continue;
        }
        ProjectileShot shot;
        shot.SetsFall = true;
        shot.FallingAccel = trajectory * 0.1f + 0.32f;
        // With a trajectory of 0, a draw of 0 gives 5 and a draw of 1 gives -19. A higher
        // trajectory lowers this start value and raises the acceleration above: 10 makes it 10
        // lower and the acceleration 1.32.
        shot.FallingSpeed = 5.0f - RandomFloat() * 30.0f * 0.8f - trajectory;
        // The low bit picks a base of 0.9 or 1.3, and the second draw adds a little variation.
        const float size = static_cast<float>(Random() & 1) * 0.4f + 0.9f + RandomFloat() * 0.05f;
        shot.Scale = size * params.Scale * (m_isChampion ? 1.4f : 1.0f);
        shot.Flags = params.BulletFlags;
        shot.HeightModifier = params.HeightModifier;
        shot.FallingSpeedModifier = params.FallingSpeedModifier;
        shot.FallingAccelModifier = params.FallingAccelModifier;
        shot.SetsSteering = false;
        const float slowdown = AddShooterFlags(shot);
        projectile->Velocity = projectile->Velocity * (params.VelocityMulti * slowdown);
        projectile->ApplyProjectileShot(shot);
        projectile->SetColor(params.Color, -1, 255, false, false);
        projectile->SetParent(this);
        projectile->SpawnerType = Type;
        last = projectile;
    }
    return last;
}

// Returns true in the call that decides on a shot, not in the one that fires it; with a longer
// delay these are different calls.
bool Entity_NPC::FireProjectilesAtTarget(const ShotSettings& settings, float maxDistance)
{
    // Leaving here freezes both counters, so a shot already decided waits until the status has
    // passed.
    if (HasEntityFlags(EntityFlag::Confused) || HasEntityFlags(EntityFlag::Feared) ||
        HasEntityFlags(EntityFlag::Shrunk))
        return false;
    Entity* target = GetPlayerTarget();
    if (target == nullptr)
        return false;
    const Vector2 aim = target->Position + (settings.LeadTarget ? target->Velocity * 5.0f : Vector2());
    const Vector2 delta = aim - Position;
    bool decided = false;
    if (IsFrame(kAimFrames, Index))
    {
        // The cooldown moves only on frames that pass IsFrame. A Cooldown of 3 takes three of them
        // to run down, and the next one can decide on a shot again.
        if (ProjectileCooldown > 0)
        {
            --ProjectileCooldown;
        }
        else if (delta.Length() < maxDistance)
        {
            const RoomGrid* grid = CurrentStepFacts().Grid;
            const bool clear = grid == nullptr || grid->CheckLine(Position, target->Position, 3, 0);
            // Without a grid the line counts as clear, and champions of colour 8 shoot without a
            // clear line.
            if (clear || (m_isChampion && m_championColor == 8))
            {
                ProjectileCooldown = settings.Cooldown;
                ProjectileDelay = settings.Delay;
                decided = true;
            }
        }
    }
    // Counting down comes before the test for zero, so delays of 0 and 1 both fire in the deciding
    // call and 2 fires one call later. The value -1 means that no shot is waiting.
    if (ProjectileDelay >= 1)
        --ProjectileDelay;
    if (ProjectileDelay == 0)
    {
        ProjectileDelay = -1;
        // The direction comes from this call's aim, so a delayed shot follows where the target has
        // moved since the decision. Distance and line of sight are not tested again.
        FireProjectiles(Position, delta.Normalized() * kAimSpeed, settings.Mode, settings.Params);
    }
    return decided;
}
