/*
 * Ties laser beams to a club: a lasting link from the owner to a flying club, and a short ring
 * around a swing. The link is kept in TechLaser, made on first need, re-aimed by later calls and
 * taken down once the club stops flying or dies. The ring is handed to the sweep as its parent and
 * ends by its own timeout.
 */
#include <initializer_list>

#include "Math/Angles.h"
#include "Math/Random.h"
#include "core/ids/CollectibleIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/TearFlagIds.h"
#include "core/ids/WeaponIds.h"
#include "entity/RoomServices.h"
#include "weapons/Entity_Knife.h"
#include "weapons/Entity_Laser.h"
#include "weapons/WeaponPlayerCalls.h"

using ZIRK::Math::Vector2;

namespace {

constexpr float kLinkDamage = 0.33f;
// The beam starts at the owner's eyes, a little above its drawn body.
constexpr float kLinkRise = -8.0f;
// The beam draws over the club while the club stands below the beam's start, else under it.
constexpr float kInFront = 3000.0f;
constexpr float kBehind = -10.0f;
constexpr int32_t kSwingLaserLife = 3;

uint64_t Without(uint64_t flags, std::initializer_list<int> removed)
{
    for (int flag : removed)
        flags &= ~TearFlagBit(flag);
    return flags;
}

} // namespace

void Entity_Knife::UpdateClubLasers()
{
    if (m_flying && !IsDead())
    {
        Entity* owner = GetOwnerPlayer();
        if (owner != nullptr && owner->HoldsCollectible(CollectibleLaserA))
            LinkTechLaser(*owner);
        // Leaving here keeps the cleanup below away from a club in flight.
        return;
    }
    FadeRingLaser();
    // The link must be removed before the handle is cleared, since the handle is how it is
    // reached.
    if (Entity* link = TechLaser.Get())
        link->Remove();
    SetTracked(TechLaser, nullptr);
}

void Entity_Knife::LinkTechLaser(Entity& owner)
{
    auto* link = Entity_Laser::From(TechLaser.Get());
    if (link == nullptr)
    {
        link = Entity_Laser::ShootAngle(LaserLight, owner.Position, (Position - owner.Position).GetAngleDegrees(), -1,
                                        owner.PositionOffset + Vector2(0.0f, kLinkRise), &owner);
        // Storing the result before the null check means a failed shot leaves the handle empty,
        // and the next call tries again.
        SetTracked(TechLaser, link);
        if (link == nullptr)
            return;
        // The flags that bend or wave a beam would break its line to the club.
        link->SetTearFlags(Without(TearFlags, {TearFlagSideWave, TearFlagCircleOwner, TearFlagLoopPath,
                                               TearFlagRightAngleTurns, TearFlagBroadWave}));
        link->SetColor(OwnerLaserColor(owner), -1, 255, false, true);
        // Flags, colour and damage are set only at creation, so a later change to the club's
        // damage does not reach a standing link.
        link->SetCollisionDamage(CollisionDamage * kLinkDamage);
    }
    // The beam is measured from the laser's own position and cut off at the club. From (100,100)
    // to a club at (130,140) that is 50 units at about 53 degrees.
    const Vector2 toClub = Position - link->Position;
    link->SetAngle(toClub.GetAngleDegrees());
    link->SetMaxDistance(toClub.Length());
    link->DepthOffset = Position.Y >= link->Position.Y - 0.5f ? kInFront : kBehind;
}

// The ring follows the sweep but belongs to the owner, and takes flags, damage and scale from the
// knife that swings.
void Entity_Knife::SpawnSwingLaser(Entity_Knife& sweep, Entity& owner, float radius, float reach) const
{
    auto* ring = Entity_Laser::From(ActiveRoom().Spawn(EntLaser, LaserLight, sweep.Position, Vector2(), &owner,
                                                               LaserSubTypeFollowingRing, Random()));
    if (ring == nullptr)
        return;
    ring->SetColor(OwnerLaserColor(owner), -1, 255, false, true);
    ring->PositionOffset = PositionOffset;
    ring->SetParent(&sweep);
    ring->DepthOffset = kInFront;
    ring->SetTearFlags(TearFlags);
    ring->SetCollisionDamage(CollisionDamage);
    ring->OneHit = true;
    ring->Timeout = kSwingLaserLife;
    // A swing turned off its aim sweeps a wider ring.
    ring->Radius = (NormalizeAngle(RotationOffset) * 60.0f / 180.0f + radius + reach) * m_sprite.Scale.Y;
    ring->SetSpawnerEntity(&owner);
}
