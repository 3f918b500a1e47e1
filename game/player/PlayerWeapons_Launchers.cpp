/*
 * Creates the projectiles the player's weapons launch (thin and thick lasers, rings, knives, bombs
 * and flames) and dresses them in the player's current flags, colour and damage. The launchers
 * that return an entity follow one pattern: spawn, return null if that failed, then fill in the
 * fields, leaving aiming and cooldowns to the caller. Lasers that start at the head take their
 * origin from GetLaserOffset, while both thick beams share one setup helper and both kinds of ring
 * another. Damage often comes from GetTearHitParams, which is asked anew for each shot.
 */
#include <cmath>
#include <iterator>

#include "Math/Angles.h"
#include "Math/Random.h"
#include "core/ids/CollectibleIds.h"
#include "core/ids/EffectIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/FamiliarFamilyIds.h"
#include "core/ids/PlayerCollectibleIds.h"
#include "core/ids/SpecialFamiliarIds.h"
#include "core/ids/TearFlagIds.h"
#include "core/ids/WeaponIds.h"
#include "entity/RoomServices.h"
#include "player/PlayerActiveItems.h"
#include "player/PlayerCostumes.h"
#include "player/PlayerInventory.h"
#include "player/PlayerView.h"
#include "player/PlayerWeapons.h"
#include "player/TemporaryEffects.h"
#include "weapons/Entity_Bomb.h"
#include "weapons/Entity_Knife.h"
#include "weapons/Entity_Laser.h"

using ZIRK::Math::Vector2;

namespace {

constexpr int32_t kFuseFrames = 30;
constexpr float kBombRingRadius = 50.0f;
constexpr int32_t kSlowFuseFrames = 40;
// Reference height for bomb throws: a TearHeight equal to this leaves the speed unchanged.
constexpr float kDefaultTearHeight = -23.75f;
constexpr int32_t kThinBeamFrames = 3;
constexpr int32_t kThickBeamFrames = 15;
constexpr int32_t kDelayedBeamFrames = 25;
constexpr int32_t kTearFlagBits = 60;
constexpr int32_t kShortBeamPlayer = 7;
constexpr float kInFrontOfPlayer = 3000.0f;
constexpr float kBehindPlayer = -10.0f;
constexpr float kDegreesToRadians = 3.14159265f / 180.0f;
// The fired bombs of these variants hit harder.
constexpr bool IsStrongBomb(int32_t variant)
{
    return variant == BombHeavy || variant == BombPoisonBig || variant == BombBig;
}

// The eye side is drawn at random for each call, so damage that depends on the side can differ
// between two beams. Each call also advances the random sequence.
float BeamDamage(PlayerView& player)
{
    return player.GetWeapons().GetTearHitParams(WeaponTypeBloodBeam, 1.0f, Random() % 2 == 0 ? 1 : -1).TearDamage;
}

void SetUpThickBeam(PlayerView& player, Entity_Laser& laser, float downward)
{
    laser.SetTearFlags(player.GetStats().TearFlags);
    laser.SetColor(player.GetStats().LaserColor, -1, 255, false, true);
    laser.SetCollisionDamage(BeamDamage(player));
    // The argument is the Y part of the beam's direction, so only beams that point clearly upwards
    // are drawn behind the player.
    laser.DepthOffset = downward > -0.5f ? kInFrontOfPlayer : kBehindPlayer;
    // Tear heights are negative, so a higher shot reaches further: -23.75 gives 91.375. Above
    // -11.2 the floor of 60 takes over.
    if (player.GetPlayerType() == kShortBeamPlayer && !player.GetInventory().HasCollectible(CollectibleBeam))
        laser.SetMaxDistance(std::max(32.0f - 2.5f * player.GetStats().TearHeight, 60.0f));
}

// Where on the head a laser starts: a null of the costumes, looked up in the head animation of
// the laser's direction, of the opposite one, or of whatever plays now.
enum class SpotDirection
{
    Along,
    Against,
    None,
};
// Null names the costume null to look up; Asks tells which head animation it is looked up in.
struct LaserSpot
{
    const char* Null;
    SpotDirection Asks;
};
// The position in this table is the offset id that callers pass, so entries must keep their order.
// Id 1 is the right eye and id 2 the forehead; id 5 asks for the opposite direction because it
// serves shots that leave the back of the head.
constexpr LaserSpot kLaserSpots[] = {
    {"LeftEye", SpotDirection::Along},   {"RightEye", SpotDirection::Along},
    {"Forehead", SpotDirection::Along},  {"Mouth", SpotDirection::None},
    {"Mouth", SpotDirection::None},      {"Collectible55", SpotDirection::Against},
    {"Tractor", SpotDirection::None},
};

// A ring laser of the player's look, flags and damage; the thick beam's kind with the beam item.
Entity_Laser* SpawnRingLaser(PlayerView& player, const Vector2& position, const Vector2& velocity, int32_t subtype)
{
    const int32_t variant = player.GetInventory().HasCollectible(CollectibleBeam) ? LaserBeam : LaserLight;
    auto* ring = Entity_Laser::From(ActiveRoom().Spawn(EntLaser, variant, position, velocity, &player, subtype, Random()));
    if (ring == nullptr)
        return nullptr;
    ring->DepthOffset = kInFrontOfPlayer;
    ring->SetTearFlags(player.GetStats().TearFlags);
    ring->SetColor(player.GetStats().LaserColor, -1, 255, false, true);
    // Rings take the plain Damage stat, not the rolled value that beams use. Parent, radius and
    // offset are left for the caller to set.
    ring->SetCollisionDamage(player.GetStats().Damage);
    ring->SetSpawnerEntity(&player);
    return ring;
}

} // namespace

// Turns an offset id and a direction into the displacement from the player at which a laser
// starts.
Vector2 PlayerWeapons::GetLaserOffset(int32_t offsetId, const Vector2& direction) const
{
    Vector2 offset;
    // An id outside the table is allowed and adds no head offset; a flying player still gets the
    // flying offset.
    if (offsetId >= 0 && offsetId < static_cast<int32_t>(std::size(kLaserSpots)))
    {
        const LaserSpot& spot = kLaserSpots[offsetId];
        const Vector2 asked = spot.Asks == SpotDirection::Along     ? direction
                              : spot.Asks == SpotDirection::Against ? direction * -1.0f
                                                                    : Vector2();
        // Dividing by 0.65 enlarges the animation's coordinates, so a null at 13 ends up at 20.
        // The flying offset below gets the same factor to stay in step with it.
        offset = m_costumes.GetNullPos(spot.Null, true, asked) * (1.0f / 0.65f);
    }
    if (m_stats.CanFly)
        offset = offset + m_owner.GetFlyingOffset() * (1.0f / 0.65f);
    return offset;
}

// Fires one thin laser and returns it so that callers can override fields, as the item lasers do
// with damage and sprite scale.
Entity_Laser* PlayerWeapons::FireTechLaser(const Vector2& position, int32_t offsetId, const Vector2& direction,
                                           bool leftEye, bool oneHit)
{
    Entity_Laser* laser = Entity_Laser::ShootAngle(LaserLight, position, direction.GetAngleDegrees(), kThinBeamFrames,
                                                   GetLaserOffset(offsetId, direction), &m_owner);
    if (laser == nullptr)
        return nullptr;
    laser->OneHit = oneHit;
    uint64_t flags = m_stats.TearFlags;
    // The flickering beam now and then carries one random effect alone.
    if (offsetId == MuzzleSpotFlicker && Random() % 100 < 5)
        flags = TearFlagBit(static_cast<int32_t>(Random() % kTearFlagBits));
    laser->SetTearFlags(flags);
    laser->SetColor(m_stats.LaserColor, -1, 255, false, true);
    laser->SetCollisionDamage(offsetId == MuzzleSpotHeld ? m_stats.Damage : BeamDamage(m_owner));
    laser->SetGridCollisionClass(EntityGridCollisionClass::NoPits);
    // The two eyes mirror each other. Facing right, the left eye's laser is drawn behind the
    // player and the other in front; facing down, both are in front, and facing up, both are
    // behind.
    if (leftEye)
        laser->DepthOffset = direction.Y < -0.5f || direction.X > 0.5f ? kBehindPlayer : kInFrontOfPlayer;
    else
        laser->DepthOffset = direction.Y > -0.5f && direction.X > -0.5f ? kInFrontOfPlayer : kBehindPlayer;
    return laser;
}

Entity_Laser* PlayerWeapons::FireBloodBeam(const Vector2& direction)
{
    const int32_t variant = m_inventory.HasCollectible(CollectibleBeamUpgrade) ? int32_t{LaserPaleBeam} : int32_t{LaserBeam};
    Entity_Laser* laser = Entity_Laser::ShootAngle(variant, m_owner.Position, direction.GetAngleDegrees(), kThickBeamFrames,
                                                   GetLaserOffset(MuzzleSpotMouth, direction), &m_owner);
    if (laser == nullptr)
        return nullptr;
    SetUpThickBeam(m_owner, *laser, direction.Y);
    return laser;
}

// Fires the thick beam from another entity, while the player remains its owner and the source of
// its flags and damage.
Entity_Laser* PlayerWeapons::FireDelayedBloodBeam(float angle, Entity* parent)
{
    // The parent's position and offset are read below, so a null parent ends the call before
    // anything is spawned.
    if (parent == nullptr)
        return nullptr;
    Entity_Laser* laser = Entity_Laser::ShootAngle(LaserBeam, parent->Position, angle, kDelayedBeamFrames,
                                                   parent->PositionOffset, &m_owner);
    if (laser == nullptr)
        return nullptr;
    // The sine of the angle stands in for the direction's Y part: 90 degrees gives 1 and draws in
    // front, 270 gives -1 and draws behind.
    SetUpThickBeam(m_owner, *laser, std::sin(angle * kDegreesToRadians));
    laser->SetParent(parent);
    return laser;
}

// Launches a free ring with its own velocity; the player is its parent, unlike the bomb's ring,
// which hangs on the bomb.
Entity_Laser* PlayerWeapons::FireCircleLaser(const Vector2& position, const Vector2& velocity, float radius)
{
    Entity_Laser* ring = SpawnRingLaser(m_owner, position, velocity, LaserSubTypeFlyingRing);
    if (ring == nullptr)
        return nullptr;
    ring->PositionOffset = Vector2(0.0f, -20.0f);
    ring->SetParent(&m_owner);
    ring->Radius = radius;
    return ring;
}

// The knife spawns at the player's position even when the parent is another entity; the parent and
// the rotation offset are handed over as fields.
Entity_Knife* PlayerWeapons::FireKnife(Entity* parent, float rotationOffset, bool cantOverwrite, int32_t subtype)
{
    auto* knife = Entity_Knife::From(
        ActiveRoom().Spawn(EntKnife, 0, m_owner.Position, Vector2(), &m_owner, subtype, Random()));
    if (knife == nullptr)
        return nullptr;
    knife->SetParent(parent);
    knife->PositionOffset = Vector2(0.0f, -10.0f);
    knife->SetColor(m_stats.TearColor, -1, 255, false, true);
    knife->TearFlags = m_stats.TearFlags;
    knife->SetCollisionDamage(m_stats.Damage);
    // Normalised so that offsets summed by a caller stay within one turn.
    knife->RotationOffset = NormalizeAngle(rotationOffset);
    if (cantOverwrite)
        knife->AddEntityFlags(1ull << 21);
    return knife;
}

Entity_Bomb* PlayerWeapons::FireBomb(const Vector2& position, const Vector2& velocity)
{
    // Kept in a variable because the bomb and its optional ring must start from the same spot.
    const Vector2 origin = position + TearsOffset;
    int32_t countdown = kFuseFrames;
    Vector2 v = velocity;
    if (m_inventory.HasCollectible(CollectibleLongReach))
    {
        countdown = kSlowFuseFrames;
        // The longer fuse goes with a throw at 2.4 times the speed or a little more. The fast bomb
        // factor multiplies on top, giving at least 2.88 with both items.
        v = velocity * (2.4f + 0.2f * RandomFloat());
    }
    if (m_inventory.HasCollectible(CollectibleFastBomb))
        v = v * 1.2f;
    // Must precede the choice of variant, which depends on these flags, and the damage, which
    // depends on these values.
    const TearParams params = GetTearHitParams(WeaponTypeBombs, 1.0f, EyeSide);
    const int32_t variant = GetBombVariant(params.TearFlags, false);
    // A tear damage of 3.5 makes 47.5, or 72.5 for a strong variant.
    float damage = 5.0f * params.TearDamage + 30.0f;
    if (IsStrongBomb(variant))
        damage += 25.0f;
    // A higher tear height throws the bomb faster.
    auto* bomb = Entity_Bomb::From(ActiveRoom().Spawn(
        EntBomb, variant, origin, v * (m_stats.TearHeight / kDefaultTearHeight), &m_owner, 0, Random()));
    if (bomb == nullptr)
        return nullptr;
    bomb->SetGridCollisionClass(EntityGridCollisionClass::NoPits);
    bomb->SetFlags(params.TearFlags);
    bomb->SetExplosionCountdown(countdown);
    bomb->ExplosionDamage = damage;
    bomb->IsFetus = true;
    bomb->SetColor(params.TearColor, -1, 255, false, true);
    bomb->SetParent(&m_owner);
    // The ring is an extra: if it cannot be spawned the bomb is still returned. As the ring's
    // parent, the bomb is what it follows.
    if (m_inventory.HasCollectible(CollectibleLaserB))
        if (Entity_Laser* ring = SpawnRingLaser(m_owner, origin, Vector2(), LaserSubTypeFollowingRing))
        {
            ring->PositionOffset = Vector2(0.0f, -5.0f);
            ring->SetParent(bomb);
            ring->Radius = kBombRingRadius;
        }
    return bomb;
}

// The speed is 14 times the length of the given direction, so a direction that is not of unit
// length changes it. The player's own velocity is added, and the flame is not returned.
void PlayerWeapons::ShootRedCandle(const Vector2& direction)
{
    if (Entity* flame = ActiveRoom().Spawn(EntEffect, EffectOrangeFlame, m_owner.Position,
                                           direction * 14.0f + m_owner.GetVelocityBeforeUpdate(), &m_owner, 0, Random()))
    {
        flame->SetCollisionDamage(23.0f);
        flame->Update();
    }
}
