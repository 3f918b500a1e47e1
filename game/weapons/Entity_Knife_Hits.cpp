/*
 * Turns a knife's hit into the extra shots and beams its tear flags and its owner's items call
 * for. SpawnHitEffects works out where the struck body begins, reads the owner's shot stats, and
 * then tests each effect in turn, so several can fire from one hit. Bone tears go through
 * SpawnBoneTear and beams through SpawnHitLasers; the blast and the spray have methods of their
 * own. Each group of bone tears gets its own cut-down copy of the knife's flags, and the knife's
 * own flags stay as they are.
 */
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <numbers>

#include "Math/Angles.h"
#include "Math/Random.h"
#include "core/StepFacts.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/PlayerCollectibleIds.h"
#include "core/ids/TearFlagIds.h"
#include "core/ids/WeaponIds.h"
#include "entity/RoomServices.h"
#include "roomgrid/RoomGrid.h"
#include "weapons/Entity_Knife.h"
#include "weapons/Entity_Laser.h"
#include "weapons/Entity_Tear.h"

using ZIRK::Math::Vector2;

namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
constexpr float kRadiansToDegrees = 180.0f / std::numbers::pi_v<float>;
constexpr float kBoneDamage = 0.5f;
constexpr float kShardStep = 8.0f;
constexpr int32_t kHitLaserTimeout = 3;

uint64_t Without(uint64_t flags, std::initializer_list<int> removed)
{
    for (int flag : removed)
        flags &= ~TearFlagBit(flag);
    return flags;
}

Vector2 Unit(const Vector2& v)
{
    return v.LengthSquared() > 0.0f ? v.Normalized() : v;
}

Vector2 RandomHeading(float speed)
{
    const float angle = RandomFloat() * kTwoPi;
    return Vector2(std::cos(angle), std::sin(angle)) * speed;
}

} // namespace

// The line from one point to the other gives the direction of the hit, and backOff moves the
// effects back from the target's centre. With fromCollision set, the blast, the cross of four and
// the spear spray are left out, while the side pair, the shards and the beams still come.
void Entity_Knife::SpawnHitEffects(const Vector2& from, const Vector2& to, float damage, uint32_t damageFlags,
                                   bool fromCollision, float backOff)
{
    Entity* owner = GetOwnerPlayer();
    const float s = m_sprite.Scale.Y;
    BoneShot shot;
    // Without an owner the shot keeps the default values of BoneShot.
    if (owner != nullptr)
    {
        const Entity::ShotStats stats = owner->ShotStatsNow();
        shot = BoneShot{stats.TearHeight, stats.TearFallingSpeed, stats.TearFallingAcceleration, stats.ShotSpeed * 10.0f};
    }
    const Vector2 d = Unit(to - from);
    // SwingHitsEntity passes the target's size as backOff. From (0,0) to (100,0) with a size of 20
    // and scale 1, the edge is (80,0) and the shards start at (72,0), clear of the body. If both
    // points coincide, d is zero and everything starts at the target's centre.
    const Vector2 edge = to - d * backOff;
    const Vector2 shards = edge - d * (kShardStep * s);
    if (!fromCollision && HasTearFlag(TearFlags, TearFlagDetonate))
        SpawnHitBlast(edge, damage, damageFlags);
    if (!fromCollision && HasTearFlag(TearFlags, TearFlagCrossSplit))
    {
        const Vector2 v = RandomHeading(shot.Speed);
        // The sign of the fall speed is turned round: 1 becomes -0.3 to -0.1, and -1 becomes 1 to
        // 1.2.
        const float fallingSpeed = RandomFloat() * 0.2f - (shot.FallingSpeed > 0.0f ? shot.FallingSpeed * 0.3f : shot.FallingSpeed);
        // Both split flags and the landing shards are among those removed, so these tears do not
        // carry the effects that would multiply them again.
        const uint64_t flags = Without(TearFlags, {TearFlagSplitSideways, TearFlagDetonate, TearFlagPauseAndRelaunch,
                                                   TearFlagCrossSplit, TearFlagShardsOnLanding, TearFlagHoverMergeBurst,
                                                   TearFlagBounceOffFloor, TearFlagGuided});
        // The four velocities are one random heading, its opposite and its two perpendiculars,
        // which makes an even cross. The last BoneShot value stays zero because SpawnBoneTear
        // takes the velocity separately and does not read Speed.
        for (const Vector2& velocity : {v, v * -1.0f, Vector2(v.Y, -v.X), Vector2(-v.Y, v.X)})
            SpawnBoneTear(shards, velocity, owner, BoneShot{shot.Height * 0.65f, fallingSpeed, shot.FallingAcceleration, 0.0f},
                          flags);
    }
    if (!fromCollision && owner != nullptr && owner->HoldsCollectible(CollectibleSpear))
        SpawnSpearSpray(shards, *owner, shot);
    if (HasTearFlag(TearFlags, TearFlagSplitSideways))
    {
        const uint64_t flags =
            Without(TearFlags, {TearFlagDetonate, TearFlagPauseAndRelaunch, TearFlagHoverMergeBurst, TearFlagGuided});
        // Swapping the components and negating one gives the perpendicular to the hit, so the pair
        // leaves to both sides at the full shot speed.
        const Vector2 side = Vector2(d.Y, -d.X) * shot.Speed;
        const BoneShot fall{shot.Height / 1.5f, shot.FallingSpeed, 0.0f, 0.0f};
        SpawnBoneTear(shards, side, owner, fall, flags);
        SpawnBoneTear(shards, side * -1.0f, owner, fall, flags);
    }
    if (HasTearFlag(TearFlags, TearFlagShardsOnLanding))
    {
        // The landing flag itself is dropped here, so the two shards do not make shards in turn.
        const uint64_t flags = Without(TearFlags, {TearFlagDetonate, TearFlagPauseAndRelaunch, TearFlagShardsOnLanding,
                                                   TearFlagHoverMergeBurst});
        const BoneShot fall{shot.Height, shot.FallingSpeed, 0.0f, 0.0f};
        for (int32_t i = 0; i < 2; ++i)
            SpawnBoneTear(shards, RandomHeading(shot.Speed), owner, fall, flags);
    }
    if (HasTearFlag(TearFlags, TearFlagBeamsOnLanding))
        SpawnHitLasers(edge, owner);
}

// The owner may be null and is passed on as it is. Damage, scale and colour come from the knife;
// height, fall and flags come from the caller.
void Entity_Knife::SpawnBoneTear(const Vector2& at, const Vector2& velocity, Entity* owner, const BoneShot& fall,
                                 uint64_t flags)
{
    auto* tear = Entity_Tear::From(ActiveRoom().Spawn(EntTear, TearBone, at, velocity, owner, 0, Random()));
    if (tear == nullptr)
        return;
    tear->GetSprite().ReplaceSpritesheet(0, "gfx/tears_brokenbone.png");
    tear->GetSprite().LoadGraphics();
    tear->FallingSpeed = fall.FallingSpeed;
    tear->FallingAcceleration = fall.FallingAcceleration;
    tear->SetHeight(fall.Height);
    tear->SetCollisionDamage(CollisionDamage * kBoneDamage);
    // The base damage is set to the same half share, so the two values agree: a knife damage of 10
    // gives 5 in both.
    tear->BaseDamage = CollisionDamage * kBoneDamage;
    tear->SetScale(m_sprite.Scale.Y);
    tear->SetTearFlags(flags);
    tear->SetColor(GetColor(), -1, 255, false, true);
    tear->SetParent(owner);
    // The first update comes last, after the stats and flags it works with are in place.
    tear->Update();
}

void Entity_Knife::SpawnHitLasers(const Vector2& edge, Entity* owner)
{
    const RoomGrid* grid = CurrentStepFacts().Grid;
    const int32_t count = static_cast<int32_t>(Random() % 2) + 1;
    for (int32_t i = 0; i < count; ++i)
    {
        // If the clamp moves the point, the hit lay too near or beyond the wall, and the way it
        // moved is the way back in. A shift straight to the right gives angles from -90 to 90.
        // Without a grid the point stays put and the beam may take any heading.
        const Vector2 inside = grid != nullptr ? grid->ClampPosition(edge, 1.0f, 1.0f, 1.0f, 1.0f) : edge;
        // A beam from inside the room points back into it, within a quarter turn of the way in.
        const float angle = inside == edge
                                ? RandomFloat() * 360.0f - 180.0f
                                : NormalizeAngle(std::atan2(inside.Y - edge.Y, inside.X - edge.X) * kRadiansToDegrees +
                                                 RandomFloat() * 180.0f - 90.0f);
        Entity_Laser* laser = Entity_Laser::ShootAngle(LaserLight, inside, angle, kHitLaserTimeout, PositionOffset, owner);
        if (laser == nullptr)
            continue;
        // These two flags are added to the beam's own; the knife's flags are not copied.
        laser->SetTearFlags(laser->TearFlags | TearFlagBit(TearFlagPassObstacles) | TearFlagBit(TearFlagSeekTarget));
        laser->SetColor(ColorMod(0.0f, 0.0f, 0.0f, 1.0f, 200.0f / 255.0f, 200.0f / 255.0f, 1.0f), -1, 255, false, true);
        laser->OneHit = true;
        laser->TargetPosition = inside;
        laser->SetCollisionDamage(CollisionDamage * 0.5f);
        laser->Update();
    }
}
