/*
 * Steers the familiars that circle a player, with one handler per variant number, entered in
 * FamiliarVariantTable during static initialisation. A handler reads the ring place or a target
 * and sets or adds to Velocity; some also shoot, bend enemy shots or charge at enemies. Chargers
 * share TargetPosition as the point to steer to and OrbitLayer, where -1 means off the ring. Two
 * variants also have a leaving handler that brings the player's own record of them up to date.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Math/Angles.h"
#include "Math/Random.h"
#include "core/ids/TearFlagIds.h"
#include "core/ids/FamiliarIds.h"
#include "core/ids/RoomIds.h"
#include "core/ids/WeaponIds.h"
#include "entity/EntityList.h"
#include "entity/EntityPartition.h"
#include "entity/RoomServices.h"
#include "familiars/Entity_Familiar.h"
#include "familiars/FamiliarVariantTable.h"
#include "player/Entity_Player.h"

using ZIRK::Math::Vector2;

namespace {

constexpr float kSteerGain = 0.15f;
// The grid path value of the anchored blocker's cell: no walker paths through it.
constexpr int32_t kBlockedPath = 950;
constexpr float kSteerLimit = 2.0f;
constexpr float kSteerFriction = 0.8f;
constexpr float kDeflectRadius = 30.0f;
// State counts down to this value during a launch; above it a blue fly neither steers nor
// collides.
constexpr int32_t kLaunchState = 0;
constexpr int32_t kChargerLayer = 1;
constexpr float kChargerRange = 200.0f;
constexpr int32_t kChargerInterval = 13;
constexpr int32_t kWaitingFlyRoomFrames = 60;
constexpr float kLaunchFriction = 0.96f;
constexpr float kPowerScale = 1.25f;

void OrbitOnly(Entity_Familiar& familiar)
{
    familiar.Orbit();
}

void OrbitAndShoot(Entity_Familiar& familiar)
{
    familiar.Orbit();
    familiar.Shoot();
}

// The player keeps where this orbital stands from it, as the ring offset of the step.
void OrbitPublishingOffset(Entity_Familiar& familiar)
{
    auto* player = Entity_Player::From(familiar.GetPlayer());
    if (player == nullptr)
    {
        familiar.Orbit();
        return;
    }
    // The velocity covers the whole gap to the ring in one step, and the player is given the ring
    // place, not the spot where the familiar stands now.
    const Vector2 ring = familiar.GetOrbitPosition(player->Position);
    familiar.Velocity = ring - familiar.Position;
    player->OrbitalOffset = ring - player->Position;
}

// Bends the enemy shots nearer to it than to its player onto itself.
void DeflectShots(Entity_Familiar& familiar)
{
    EntityList* list = ActiveRoom().RoomEntities();
    const Entity* player = familiar.GetPlayer();
    if (list == nullptr || player == nullptr)
        return;
    for (Entity* shot :
         list->QueryRadius(familiar.Position, kDeflectRadius, static_cast<uint32_t>(EntityPartition::EnemyProjectile)))
    {
        // A shot equally far from both is left alone, as is a friendly one.
        if (shot->HasEntityFlags(EntityFlag::Friendly) ||
            shot->Position.DistanceSquared(familiar.Position) >= shot->Position.DistanceSquared(player->Position))
            continue;
        const Vector2 course = shot->Velocity.Normalized();
        const Vector2 toward = (familiar.Position - shot->Position).Normalized();
        const float speed = shot->Velocity.Length();
        // Rounding can push the dot product of two unit vectors just past 1 or -1, where acos
        // gives NaN.
        const float dot = std::fmax(-1.0f, std::fmin(1.0f, course.X * toward.X + course.Y * toward.Y));
        // The share of the old course grows with the angle to the familiar: 0 when the shot
        // already heads for it, 0.5 at a right angle. The cap of 0.99 keeps a little pull even on
        // a shot flying straight away. A shot of speed 10 at a right angle becomes 5 along its
        // course plus 5 toward the familiar, about 7.07 in all.
        const float share = std::fmin(std::acos(dot) / 3.14159265f, 0.99f);
        shot->Velocity = shot->Velocity * share + toward * speed * (1.0f - share);
    }
}

void DeflectAndOrbit(Entity_Familiar& familiar)
{
    DeflectShots(familiar);
    familiar.Orbit();
}

// Adds at most two units of speed a step toward the point.
void SteerToward(Entity_Familiar& familiar, const Vector2& point)
{
    const Vector2 way = point - familiar.Position;
    const float length = way.Length();
    // The lower bound avoids dividing by a length near zero. At 10 units away 1.5 is added; at 20
    // the gain would give 3 and is cut to 2.
    if (length >= 0.1f)
        familiar.Velocity += way * (std::fmin(kSteerGain * length, kSteerLimit) / length);
    familiar.Friction *= kSteerFriction;
}

// Leaves the ring for a target and comes back to layer 1 without one; the members left on
// the layer close up, the returning one keeps its old phase.
void ChargeOrReturn(Entity_Familiar& familiar)
{
    const Entity* target = familiar.GetTarget();
    if (target != nullptr)
    {
        familiar.TargetPosition = target->Position;
        // The layer is left before the recalculation, so that the remaining members are spread
        // without this one.
        familiar.OrbitLayer = -1;
        familiar.RecalculateOrbitOffset(kChargerLayer, false);
        return;
    }
    // Only a familiar that had left the ring rejoins it; one already on a layer keeps that layer
    // and just has its ring place refreshed.
    if (familiar.OrbitLayer == -1)
    {
        familiar.OrbitLayer = kChargerLayer;
        familiar.RecalculateOrbitOffset(kChargerLayer, false);
    }
    const Entity* player = familiar.GetPlayer();
    familiar.TargetPosition = familiar.GetOrbitPosition(player != nullptr ? player->Position : familiar.Position);
}

void BlueFly(Entity_Familiar& familiar)
{
    if (familiar.State > kLaunchState)
    {
        --familiar.State;
        familiar.SetEntityCollisionClass(EntityCollisionClass::None);
        familiar.Friction *= kLaunchFriction;
        // Collision comes back in the same step in which the countdown reaches 0, while steering
        // starts one step later.
        if (familiar.State == kLaunchState)
            familiar.SetEntityCollisionClass(EntityCollisionClass::All);
    }
    else
    {
        const bool waiting =
            familiar.SubType == FamiliarWaitingSubType && ActiveRoom().RoomFrameCount() < kWaitingFlyRoomFrames;
        if (waiting)
        {
            // A waiting fly drops its target, so ChargeOrReturn below keeps it on the ring for the
            // room's first 60 frames.
            familiar.SetTarget(nullptr);
            familiar.SetEntityCollisionClass(EntityCollisionClass::None);
        }
        else
        {
            // The search is tried on about one step in three; a target found earlier still steers
            // the fly in the steps between.
            if (Random() % 3 == 0)
                familiar.PickEnemyTarget(kChargerRange, kChargerInterval);
            familiar.SetEntityCollisionClass(EntityCollisionClass::All);
        }
        ChargeOrReturn(familiar);
        SteerToward(familiar, familiar.TargetPosition);
    }
    const Entity* player = familiar.GetPlayer();
    if (player != nullptr &&
        (player->HoldsCollectible(CollectibleSwarmPower) || player->HoldsCollectibleEffect(CollectibleSwarmPower)))
        familiar.GetSprite().Scale *= kPowerScale;
}

void LayerZeroCharger(Entity_Familiar& familiar)
{
    // Other subtypes do not look for a target here, but ChargeOrReturn still follows one they
    // already have. On its return this familiar joins layer 1, like the blue flies.
    if (familiar.SubType == FamiliarWaitingSubType)
        familiar.PickEnemyTarget(kChargerRange, kChargerInterval);
    ChargeOrReturn(familiar);
    // Close to its ring place it covers nine tenths of the gap at once, and SteerToward then adds
    // its own pull: 10 units away gives 9 plus 1.5.
    if (familiar.GetTarget() == nullptr && familiar.TargetPosition.Distance(familiar.Position) < 20.0f)
        familiar.Velocity = (familiar.TargetPosition - familiar.Position) * 0.9f;
    SteerToward(familiar, familiar.TargetPosition);
}

constexpr int32_t kEightWayInterval = 50;
constexpr float kEightWaySpeed = 5.0f;
constexpr float kEightWayDamage = 3.5f;
constexpr float kDegrees = 57.29578f;

// Shows the eighth of the ring it stands on and fires outward every 50 frames.
void EightWayShooter(Entity_Familiar& familiar)
{
    const Entity* player = familiar.GetPlayer();
    // Without a player the zero vector gives an angle of 0, so the frame is still defined.
    const Vector2 fromPlayer = player != nullptr ? familiar.Position - player->Position : Vector2();
    const float angle = std::atan2(fromPlayer.Y, fromPlayer.X) * kDegrees;
    const float shifted = NormalizeAngle(angle + 45.0f);
    // Frames run against the angle: straight to the right is angle 0, shifted to 45, which gives
    // (1 - 0.625) * 8 = 3, while straight up is -90 and gives 5.
    const auto frame = static_cast<int32_t>((1.0f - (shifted + 180.0f) / 360.0f) * 8.0f);
    if (familiar.IsFrame(kEightWayInterval, familiar.Index))
    {
        const float radians = (angle - 45.0f) / kDegrees;
        const Vector2 velocity(std::cos(radians) * kEightWaySpeed, std::sin(radians) * kEightWaySpeed);
        if (auto* tear = Entity_Tear::From(
                ActiveRoom().Spawn(EntTear, TearBlood, familiar.Position, velocity, &familiar, 0, Random())))
        {
            const bool power = player != nullptr && player->HoldsCollectible(CollectibleFamiliarPower);
            tear->CollisionDamage = tear->BaseDamage = kEightWayDamage * (power ? 2.0f : 1.0f);
            // A tear that already seeks is skipped, so it also keeps its colour.
            if (player != nullptr && player->HoldsTrinket(TrinketPurpleShots) && !tear->HasTearFlag(TearFlagSeekTarget))
            {
                tear->SetTearFlags(tear->TearFlags | TearFlagBit(TearFlagSeekTarget));
                tear->SetColor(ColorMod(0.4f, 0.15f, 0.38f, 1.0f, 55.0f / 255.0f, 5.0f / 255.0f, 95.0f / 255.0f), -1,
                               255, false, true);
            }
            // The first update runs only after damage and flags are set, so it already works with
            // them.
            tear->Update();
        }
    }
    familiar.GetSprite().SetFrame(static_cast<float>(frame));
    familiar.Orbit();
}

// Trails its ring place by the player's doubled velocity, with a step limit that falls from
// about 20.67 to 5 over its first 40 frames.
void LaggingOrbital(Entity_Familiar& familiar)
{
    ANM2& sprite = familiar.GetSprite();
    const Entity* player = familiar.GetPlayer();
    // While an animation that does not loop is playing, the familiar only slows down and takes no
    // ring step. The branch is left once a looping animation has taken over.
    if (!sprite.MainAnimation.IsLooping() && sprite.MainAnimation.GetFrameCount() > 0)
    {
        familiar.Friction *= 0.8f;
        if (sprite.IsFinished(""))
        {
            // Sixteen characters just hold "Idle", the longest int32_t with its sign (11
            // characters) and the closing zero; a longer prefix needs a larger buffer.
            char name[16];
            std::snprintf(name, sizeof(name), "Idle%d", familiar.SubType);
            sprite.Play(name, false);
            // The frame count is read after Play, so the random start lies within the idle
            // animation, and familiars sharing a subtype need not move in time.
            sprite.SetFrame(static_cast<float>(RandomInt(static_cast<uint32_t>(sprite.MainAnimation.GetFrameCount()))));
            sprite.MainAnimation.Playing = true;
        }
        return;
    }
    const Vector2 centre = player != nullptr ? player->Position : familiar.Position;
    const Vector2 lead = player != nullptr ? player->Velocity * 2.0f : Vector2();
    // Once the lead is added back below, an uncut step comes to half the gap plus the player's
    // velocity. With a gap of 10 and a player speed of 3 along it, the step is (10 - 6) / 2 = 2,
    // and 2 + 6 = 8.
    Vector2 step = (familiar.GetOrbitPosition(centre) - (familiar.Position + lead)) * 0.5f;
    const auto age = static_cast<float>(familiar.GetFrameCount());
    // The clamp's floor of 0.06 also covers ages below 10, where the quotient would be negative or
    // zero. At age 25 the limit is 1 / 0.5 + 4 = 6.
    const float limit = age >= 40.0f ? 5.0f : 1.0f / std::clamp((age - 10.0f) / 30.0f, 0.06f, 1.0f) + 4.0f;
    const float length = step.Length();
    // A step over the limit is cut to one less than it: at age 40 a step of 5.5 becomes 4.
    if (length > limit && length > 0.0f)
        step = step * ((limit - 1.0f) / length);
    // Dividing by Friction makes up for the slowing, and at 0, where that is impossible, the
    // velocity stays as it was.
    if (familiar.Friction != 0.0f)
        familiar.Velocity = (step + lead) * (1.0f / familiar.Friction);
}

// Keeps the place where it appeared and bends enemy shots onto itself.
void AnchoredBlocker(Entity_Familiar& familiar)
{
    if (CurrentStepFacts().RoomType != RoomTypeWithoutClamp)
    {
        // A zero TargetPosition means no anchor yet. Place and grid index are taken together once,
        // so the blocked cell stays the anchor's even if the familiar is pushed.
        if (familiar.TargetPosition == Vector2())
        {
            familiar.PathFinder.UpdateGridIndex();
            familiar.TargetPosition = familiar.Position;
        }
        familiar.Velocity = familiar.TargetPosition - familiar.Position;
        // The walkers path round its cell.
        ActiveRoom().SetGridPathAt(familiar.PathFinder.GetGridIndex(), kBlockedPath);
    }
    DeflectShots(familiar);
}

// The player counts its blue flies, but not the locusts, which carry a subtype. Some flies
// come without being counted (a mod's, say): the count stops at zero.
void LeaveBlueFlyCount(Entity_Familiar& familiar)
{
    auto* player = Entity_Player::From(familiar.GetPlayer());
    if (player != nullptr && familiar.SubType == 0 && player->GetNumBlueFlies() > 0)
        player->RemoveBlueFly();
}

void ClearOrbitalOffset(Entity_Familiar& familiar)
{
    // Undoes what OrbitPublishingOffset writes each step; otherwise the player would keep the
    // offset of an orbital that is gone.
    if (auto* player = Entity_Player::From(familiar.GetPlayer()))
        player->OrbitalOffset = Vector2();
}

bool RegisterAll()
{
    bool ok = true;
    // The call stands left of "&& ok" so that it still runs after an earlier failure; swapped, one
    // failed entry would skip all the later ones.
    for (int32_t variant : {30, 31, 32, 33, 35, 44, 60, 65, 69, 84, 117, 121, 126})
        ok = FamiliarVariantTable::Register(variant, &OrbitOnly) && ok;
    for (int32_t variant : {45, 70})
        ok = FamiliarVariantTable::Register(variant, &OrbitAndShoot) && ok;
    ok = FamiliarVariantTable::Register(68, &OrbitPublishingOffset) && ok;
    ok = FamiliarVariantTable::Register(83, &DeflectAndOrbit) && ok;
    ok = FamiliarVariantTable::Register(43, &BlueFly) && ok;
    ok = FamiliarVariantTable::Register(50, &LayerZeroCharger) && ok;
    ok = FamiliarVariantTable::Register(116, &EightWayShooter) && ok;
    ok = FamiliarVariantTable::Register(128, &LaggingOrbital) && ok;
    // Variants 43 and 68 need both entries, since their leaving handlers settle the fly count and
    // the offset kept on the player.
    ok = FamiliarVariantTable::RegisterLeaving(43, &LeaveBlueFlyCount) && ok;
    ok = FamiliarVariantTable::RegisterLeaving(68, &ClearOrbitalOffset) && ok;
    ok = FamiliarVariantTable::Register(FamiliarAnchoredBlocker, &AnchoredBlocker) && ok;
    return ok;
}

// Exists for its initialiser, which runs the registration; nothing here reads the value.
[[maybe_unused]] const bool kRegistered = RegisterAll();

} // namespace
