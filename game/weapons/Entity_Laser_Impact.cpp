/*
 * Gives a laser beam the effect at its far end: one spawned effect, linked as the beam's child,
 * plus loose droplets where the beam is stopped. The effect's look is chosen once at spawn, from
 * the beam's variant, subtype, spawner and flags. Later placement finds it again through the child
 * link, either from the beam's angle and length or from the last path samples. The droplets read
 * the effect's placed position to test the grid, so placement has to come first.
 */
#include <cmath>

#include "Math/Random.h"
#include "core/StepFacts.h"
#include "core/ids/EffectIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/MonsterIds.h"
#include "core/ids/TearFlagIds.h"
#include "core/ids/WeaponIds.h"
#include "entity/RoomServices.h"
#include "roomgrid/RoomGrid.h"
#include "weapons/Entity_Laser.h"

using ZIRK::Math::Vector2;

namespace {

constexpr int32_t kLongBeamSpawner = 410;
constexpr float kPi = 3.14159265f;

// Brings an angle into [-180, 180]: a remainder beyond a full turn, then one turn either way.
float IntoHalfTurns(float degrees)
{
    // Both ends of the range are kept as they are. For example, 630 becomes 270 and then -90,
    // while exactly 360 skips the remainder and becomes 0.
    if (std::fabs(degrees) > 360.0f)
        degrees = std::fmod(degrees, 360.0f);
    if (degrees > 180.0f)
        degrees -= 360.0f;
    else if (degrees < -180.0f)
        degrees += 360.0f;
    return degrees;
}

bool GlowsAtItsEnd(int32_t variant)
{
    return variant == LaserBeam || variant == LaserBurstBeam || variant == LaserPaleBeam;
}

} // namespace

void Entity_Laser::SpawnImpactEffect(bool fromSplit)
{
    // Stays -1 for a beam that matches neither branch below, and such a beam gets no effect.
    int32_t look = -1;
    if (Variant == LaserLight && SubType != LaserSubTypeLink)
        look = ImpactLight;
    else if (SubType == LaserSubTypeBeam &&
             (GlowsAtItsEnd(Variant) ||
              (Variant == LaserWideBeam && (SpawnerType == EntPlayer || SpawnerType == kLongBeamSpawner))))
    {
        // The order matters: a rebounding wide beam takes the bounce look before its parent is
        // considered. With fromSplit set, it falls through to the linked or glow look.
        const Entity* parent = GetParent();
        if (Variant == LaserWideBeam && HasTearFlag(TearFlags, TearFlagGridRebound) && !fromSplit)
            look = ImpactBounce;
        else if (Variant == LaserBurstBeam)
            look = ImpactBurst;
        else if (parent != nullptr && parent->Type == NpcAxisLaserShooter && parent->SpawnerType == NpcRollingBoss)
            look = ImpactLinked;
        else
            look = ImpactGlow;
    }
    if (look < 0)
        return;
    Entity* impact = ActiveRoom().Spawn(EntEffect, EffectAttachedLoopAlt, Position, Vector2(), this, look, Random());
    if (impact == nullptr)
        return;
    // Without the child link, the placement methods and the spark test would find no effect to
    // work with.
    SetChild(impact);
    impact->SetParent(this);
    if (look == ImpactLight)
    {
        // Each splash lies at its own quarter turn, mirrored or not.
        impact->GetSprite().SetFlipX((Random() & 1) != 0);
        // The remainder is 0 to 3, so the angle is 0, 90, 180 or 270.
        impact->SetRotation(90.0f * static_cast<float>(Random() % 4));
    }
    impact->SetColor(m_sprite.Color, -1, 255, false, true);
    impact->Visible = Visible;
    // A light splash keeps its spawn depth except on a following ring, where -5 is absolute and
    // not relative to the beam.
    if (look != ImpactLight)
        impact->DepthOffset = DepthOffset + 5.0f;
    else if (SubType == LaserSubTypeFollowingRing)
        impact->DepthOffset = -5.0f;
    impact->Update();
}

// Expects a direction of unit length, since it is multiplied by LaserLength to reach the far end.
// Glowing kinds stay at the beam's origin and reach the end through PositionOffset alone; the
// others sit on EndPoint.
void Entity_Laser::PlaceStraightImpact(const Vector2& direction)
{
    Entity* impact = GetChild();
    if (impact == nullptr)
        return;
    if (GlowsAtItsEnd(Variant))
    {
        // The width follows only half of the beam's scale: 1 gives 1, 0.5 gives 0.75, and 0 still
        // gives 0.5.
        impact->GetSprite().Scale = Vector2(m_sprite.Scale.X * 0.5f + 0.5f, m_sprite.Scale.Y);
        impact->GetSprite().SetRotation(AngleDegrees + 90.0f);
        impact->Position = Position;
        impact->PositionOffset = PositionOffset + direction * LaserLength;
    }
    else
        impact->Position = EndPoint;
}

void Entity_Laser::PlaceImpactEffect()
{
    Entity* impact = GetChild();
    if (impact == nullptr || impact->Type != EntEffect)
        return;
    const HomingLaser::SampleList& samples = m_path.Samples;
    const int32_t n = samples.Size();
    if (Variant == LaserBeam || Variant == LaserBurstBeam || Variant == LaserWideBeam || Variant == LaserPaleBeam)
    {
        const float s = m_sprite.Scale.X * 0.5f + 0.5f;
        const float t = m_sprite.Scale.Y;
        if (Variant != LaserWideBeam)
            impact->GetSprite().Scale = Vector2(s, t);
        else
            impact->GetSprite().Scale = impact->SubType == ImpactBounce ? Vector2(s, s) : Vector2(3.0f * s, 2.0f * t);
        // When the bounce laser lies at a larger Y, the effect takes its position and depth, so it
        // is layered with that beam rather than this one.
        const Entity* bounce = BounceLaser.Get();
        if (bounce != nullptr && bounce->Position.Y > Position.Y)
        {
            impact->Position = bounce->Position;
            impact->DepthOffset = bounce->DepthOffset + 5.0f;
            impact->PositionOffset = PositionOffset;
        }
        else
        {
            impact->Position = Position;
            impact->DepthOffset = DepthOffset + 5.0f;
            // Position cancels out in the sum, leaving the last sample plus the beam's offset.
            // With Position (100,100), last sample (300,100) and offset (0,-20), the effect's
            // offset is (200,-20) and it shows at (300,80).
            if (n >= 2)
                impact->PositionOffset = PositionOffset + samples[n - 1] - Position;
        }
        // The angle points back along the last segment, less a quarter turn. A beam heading along
        // 0 degrees gives 180 - 90 = 90, the same as AngleDegrees + 90 for a straight beam.
        if (n >= 2)
            impact->GetSprite().SetRotation(IntoHalfTurns((samples[n - 2] - samples[n - 1]).GetAngleDegrees() - 90.0f));
    }
    else if (n >= 1)
        impact->Position = samples[n - 1] + PositionOffset;
    impact->Visible = Visible;
}

void Entity_Laser::ThrowSparks()
{
    const HomingLaser::SampleList& samples = m_path.Samples;
    const int32_t n = samples.Size();
    const bool thick = Variant == LaserBeam || Variant == LaserWideBeam || Variant == LaserPaleBeam;
    if (!thick || SpawnerType != EntPlayer || m_sprite.Scale.X <= 0.5f || IsInterpolated() || n < 2)
        return;
    // A maximum distance of zero counts as blocked without asking the grid. Otherwise the cell
    // under the effect decides, and with no effect or no grid there is no spark.
    bool blocked = m_maxDistance == 0.0f;
    if (!blocked)
    {
        const Entity* impact = GetChild();
        const RoomGrid* grid = CurrentStepFacts().Grid;
        if (impact != nullptr && grid != nullptr)
        {
            const GridCollisionClass cell = grid->GetGridCollisionAtPos(impact->Position + impact->PositionOffset);
            blocked = cell != GridCollisionClass::None && cell != GridCollisionClass::Pit;
        }
    }
    if (!blocked)
        return;
    // Drawn in this order: spread, speed, distance, seed, angle.
    const float spread = RandomFloat();
    const float speed = RandomFloat() * 10.0f + 1.0f;
    const float distance = RandomFloat();
    const uint32_t seed = Random();
    const float around = RandomFloat() * 2.0f * kPi;
    // A spread draw of 0.5 throws the droplet straight back along the beam; 0 and 1 turn it 90
    // degrees to either side.
    const float angle = IntoHalfTurns((samples[n - 2] - samples[n - 1]).GetAngleDegrees() + spread * 180.0f - 90.0f);
    const Vector2 at = samples[n - 1] + Vector2(std::cos(around), std::sin(around)) * distance * 20.0f;
    Entity* spark =
        ActiveRoom().Spawn(EntEffect, EffectFlyingDroplet, at, Vector2::FromAngle(angle) * speed, nullptr, 0, seed);
    if (spark == nullptr)
        return;
    spark->PositionOffset = PositionOffset;
    spark->SetColor(m_sprite.Color, -1, 255, false, true);
    spark->Update();
}
