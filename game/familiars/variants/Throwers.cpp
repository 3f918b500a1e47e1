/*
 * Runs the throw-and-return cycle shared by four familiar variants, all registered to Thrown.
 * FireCooldown holds the phase: from 30 to 0 the familiar rests and may be thrown, -1 is the way
 * out, and lower values are the way back. A SubType other than 0 overrides this and sends each
 * update to WaitWhileKnockedOut. Rest starts a flight through Throw; after that FlyAsCollector or
 * FlyAsThrown moves the phase on until it is back at 30.
 */
#include <cmath>

#include "Math/Directions.h"
#include "Math/Random.h"
#include "core/ids/EffectIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/FamiliarIds.h"
#include "core/ids/PickupIds.h"
#include "entity/EntityList.h"
#include "entity/EntityPartition.h"
#include "entity/RoomServices.h"
#include "entity/VectorDirection.h"
#include "familiars/Entity_Familiar.h"
#include "familiars/FamiliarVariantTable.h"
#include "pickups/Entity_Pickup.h"
#include "roomgrid/RoomGrid.h"

// The thrown familiars: they rest behind their player until it shoots, fly off in its fire
// direction, and come back once they hit a wall or leave the room. The collector among them
// brings back the first pickup it touches.
using ZIRK::Math::Vector2;

namespace {

constexpr int32_t kThrownBlocker = 3;
// These fly by FlyAsThrown; the collector is registered apart from them because it has its own
// flight.
constexpr int32_t kThrownFlyers[] = {kThrownBlocker, FamiliarExplodingThrower, FamiliarThrownFlyer};
constexpr int32_t kRestingFrames = 30;
constexpr int32_t kExplodedRest = 60;
constexpr int32_t kKnockedOutFrames = 300;
constexpr int32_t kKnockedOut = 1;
constexpr int32_t kLastKnockedOut = 3;
constexpr int32_t kFlyingOut = -1;
constexpr int32_t kFlyingBack = -2;
// The landing steps run from -2 to here; one further and FlyAsThrown puts the familiar back to
// rest.
constexpr int32_t kLastLandingStep = -10;
constexpr int32_t kLastCell = 447;
constexpr float kLeaveRoomMargin = -100.0f;
constexpr float kThrowSpeed = 10.0f;
constexpr float kSlowThrowSpeed = 3.0f;
constexpr float kRunCarry = 0.6f;
constexpr float kSlowRunCarry = 0.2f;
constexpr float kReturnSpeed = 10.0f;
// The square of 40, so that distances compare without a root.
constexpr float kCatchDistanceSquared = 1600.0f;
constexpr float kFacingSpeed = 2.0f;
constexpr int32_t kCarriedKinds[] = {PickupHeart, PickupCoin, PickupKey,  PickupBomb,   PickupSack,
                                     PickupPill,  PickupBattery, PickupCard, PickupTrinket};

bool IsCarriedKind(int32_t variant)
{
    for (int32_t kind : kCarriedKinds)
        if (kind == variant)
            return true;
    return false;
}

// Faces the way it moves: down, up or to the side (mirrored for the left).
void FaceVelocity(Entity_Familiar& familiar)
{
    ANM2& sprite = familiar.GetSprite();
    const int direction = Vector::ToDirection(familiar.Velocity);
    if (direction == 1)
        sprite.Play("FloatUp", false);
    else if (direction == 3)
        sprite.Play("FloatDown", false);
    else
        sprite.Play("FloatSide", false);
    sprite.FlipX = direction == 0;
}

// Without a grid the familiar counts as inside.
bool LeftTheRoom(const Entity_Familiar& familiar)
{
    const RoomGrid* grid = ActiveRoom().CurrentGrid();
    return grid != nullptr && !grid->IsPositionInRoom(familiar.Position, kLeaveRoomMargin);
}

// Hidden until its time is up, then it shows itself again behind its player.
void WaitWhileKnockedOut(Entity_Familiar& familiar)
{
    familiar.SetEntityCollisionClass(EntityCollisionClass::None);
    familiar.Visible = false;
    familiar.FollowParent();
    if (familiar.SubType >= kKnockedOut && familiar.SubType <= kLastKnockedOut)
    {
        // State is not reset between the stages, so just the first one takes time: from 0, 300
        // updates return here, the next shows the poof, and SubType then goes up by one per update
        // until it passes 3.
        if (++familiar.State <= kKnockedOutFrames)
            return;
        if (familiar.SubType == kKnockedOut)
            ActiveRoom().Spawn(EntEffect, EffectPoof, familiar.Position, Vector2(), nullptr, 0, Random());
        ++familiar.SubType;
    }
    else if (familiar.SubType > kLastKnockedOut)
    {
        // Back in play: the exploding thrower rests 60 updates before it can be thrown again, the
        // others can leave at once.
        familiar.SubType = 0;
        familiar.FireCooldown = familiar.Variant == FamiliarExplodingThrower ? kExplodedRest : 0;
        familiar.GetSprite().Play("Appear", false);
    }
}

void ShowFlight(Entity_Familiar& familiar)
{
    ANM2& sprite = familiar.GetSprite();
    const Vector2& velocity = familiar.Velocity;
    const bool sideways = std::fabs(velocity.X) > std::fabs(velocity.Y);
    // Vertical flight keeps the last mirroring.
    if (sideways)
        sprite.FlipX = velocity.X < 0.0f;
    // This variant gets no flight animation here, just the mirroring above.
    if (familiar.Variant == FamiliarExplodingThrower)
        return;
    if (sideways)
        sprite.Play("FloatShootSide", false);
    else
        sprite.Play(velocity.Y < 0.0f ? "FloatShootUp" : "FloatShootDown", false);
}

// Picks up the first pickup it flies through that is not for sale.
void GrabPickup(Entity_Familiar& familiar)
{
    EntityList* list = ActiveRoom().RoomEntities();
    if (list == nullptr)
        return;
    for (Entity* entity : list->QueryRadius(familiar.Position, familiar.Size,
                                            static_cast<uint32_t>(EntityPartition::PickupOrSlot)))
    {
        const auto* pickup = Entity_Pickup::From(entity);
        if (pickup != nullptr && pickup->Exists() && !pickup->IsDead() && IsCarriedKind(pickup->Variant) &&
            !pickup->IsShopItem())
        {
            familiar.SetTarget(entity);
            return;
        }
    }
}

void FlyAsCollector(Entity_Familiar& familiar, const Entity& player)
{
    familiar.GetSprite().Play("Throw", false);
    // Read before GrabPickup, so a pickup caught in this update starts to move with the familiar
    // in the next.
    Entity* carried = familiar.GetTarget();
    if (carried != nullptr)
    {
        carried->Position = familiar.Position;
        carried->Velocity = familiar.Velocity;
        // Without this, walls could hold the pickup back while the familiar flies through them.
        carried->SetGridCollisionClass(EntityGridCollisionClass::None);
    }
    else
        GrabPickup(familiar);
    if (familiar.FireCooldown == kFlyingBack)
    {
        if (familiar.Position.DistanceSquared(player.Position) < kCatchDistanceSquared)
        {
            // The collector hands over within 40 units: the pickup collides with walls again and
            // the target is cleared, so the next flight does not drag it along.
            familiar.FireCooldown = kRestingFrames;
            if (carried != nullptr)
                carried->SetGridCollisionClass(EntityGridCollisionClass::Walls);
            familiar.SetTarget(nullptr);
            FaceVelocity(familiar);
        }
        // Worked out anew each update, so the way back follows a moving player.
        familiar.Velocity = (player.Position - familiar.Position).Normalized() * kReturnSpeed;
    }
    else if (familiar.CollidesWithGrid() || LeftTheRoom(familiar) || familiar.GetTarget() != nullptr)
    {
        // Lets it pass through walls on the way home; Throw sets the class again for the next
        // flight.
        familiar.SetGridCollisionClass(EntityGridCollisionClass::None);
        familiar.Velocity *= 0.5f;
        familiar.FireCooldown = kFlyingBack;
    }
    familiar.SetEntityCollisionClass(EntityCollisionClass::All);
}

// Once it hits something it knocks the cell it is over, slows, and counts ten steps home.
void FlyAsThrown(Entity_Familiar& familiar)
{
    // A cooldown below -1 keeps the landing going after the first hit, even when nothing is
    // touched any more.
    if (familiar.CollidesWithGrid() || familiar.FireCooldown < kFlyingOut || LeftTheRoom(familiar))
    {
        familiar.SetGridCollisionClass(EntityGridCollisionClass::None);
        if (const RoomGrid* grid = ActiveRoom().CurrentGrid())
        {
            const int cell = grid->GetGridIndex(familiar.Position);
            // Keeps a position outside the grid from reaching HurtGridInCell with a bad index.
            if (cell >= 0 && cell <= kLastCell)
                ActiveRoom().HurtGridInCell(cell, 1);
        }
        // Runs on each landing step, so a speed of 10 is 5 after the first and about 0.01 after
        // the tenth.
        familiar.Velocity *= 0.5f;
        if (--familiar.FireCooldown < kLastLandingStep)
            familiar.FireCooldown = kRestingFrames;
    }
    familiar.SetEntityCollisionClass(familiar.Variant == FamiliarThrownFlyer ? EntityCollisionClass::All
                                                                             : EntityCollisionClass::Enemies);
}

// Only one exploding thrower of the room is out at a time.
bool AnotherExploderFlies(const Entity_Familiar& familiar)
{
    EntityList* list = ActiveRoom().RoomEntities();
    if (list == nullptr)
        return false;
    for (Entity* entity : list->QueryType(EntFamiliar, FamiliarExplodingThrower, -1, false, false))
    {
        const Entity_Familiar* other = Entity_Familiar::FromEntity(entity);
        // The SubType test leaves out a knocked-out thrower, which can keep a negative cooldown
        // while it hides and would otherwise block the rest.
        if (other != nullptr && other != &familiar && other->FireCooldown < 0 && other->SubType == 0)
            return true;
    }
    return false;
}

// The throw: the fire direction at full speed, plus part of the player's run along that axis.
void Throw(Entity_Familiar& familiar, const Entity& player, int32_t direction)
{
    const bool slow = familiar.Variant == FamiliarThrownFlyer;
    const float speed = slow ? kSlowThrowSpeed : kThrowSpeed;
    const bool horizontal = direction == 0 || direction == 2;
    // Just the run along the throw's axis counts, so strafing does not bend the flight.
    const Vector2 run = horizontal ? Vector2(player.Velocity.X, 0.0f) : Vector2(0.0f, player.Velocity.Y);
    familiar.FireCooldown = kFlyingOut;
    const bool collector = familiar.Variant == FamiliarThrownCollector;
    familiar.SetGridCollisionClass(collector ? EntityGridCollisionClass::Walls : EntityGridCollisionClass::Bullet);
    // A throw along (1, 0) with the player running at (5, 2) gives 10 + 5 * 1.2 = 16. With the
    // player at (-5, 0) it comes to 4, which the check below raises to 10.
    Vector2 velocity = DirectionToVector(direction) * speed + run * (2.0f * (slow ? kSlowRunCarry : kRunCarry));
    if (velocity.Length() < speed)
        velocity = velocity.Resized(speed);
    familiar.Velocity = velocity;
    familiar.Friction = 1.0f;
    if (collector)
        familiar.SetTarget(nullptr);
}

void Rest(Entity_Familiar& familiar, const Entity& player, int32_t direction)
{
    const bool collector = familiar.Variant == FamiliarThrownCollector;
    familiar.FollowParent();
    if (collector)
    {
        // A slower drift keeps the last facing.
        if (familiar.Velocity.Length() > kFacingSpeed)
            FaceVelocity(familiar);
    }
    else
        familiar.GetSprite().Play("Float", false);
    // Counts before the test below, so a rest of 30 allows a throw in its thirtieth update.
    if (familiar.FireCooldown > 0)
        --familiar.FireCooldown;
    if (direction != -1)
    {
        if (!collector)
            familiar.GetSprite().FlipX = direction == 0;
        const bool mayLeave = familiar.Variant != FamiliarExplodingThrower || !AnotherExploderFlies(familiar);
        // While the player keeps shooting this is tested each update, so a held fire direction
        // throws as soon as the rest is over.
        if (familiar.FireCooldown < 1 && mayLeave)
            Throw(familiar, player, direction);
    }
    familiar.SetEntityCollisionClass(collector ? EntityCollisionClass::All : EntityCollisionClass::None);
}

void Thrown(Entity_Familiar& familiar)
{
    const Entity* player = familiar.GetPlayer();
    if (player == nullptr)
        return;
    // Comes before the phase check, so a familiar knocked out in flight stops flying whatever its
    // cooldown says.
    if (familiar.SubType != 0)
    {
        WaitWhileKnockedOut(familiar);
        return;
    }
    familiar.Visible = true;
    // Clears the knock-out counter, so the next knock-out lasts its full time.
    familiar.State = 0;
    const int32_t direction = player->ShootDirection();
    if (familiar.FireCooldown >= 0)
        Rest(familiar, *player, direction);
    else if (familiar.Variant == FamiliarThrownCollector)
        FlyAsCollector(familiar, *player);
    else
    {
        ShowFlight(familiar);
        FlyAsThrown(familiar);
    }
}

bool RegisterAll()
{
    bool ok = FamiliarVariantTable::Register(FamiliarThrownCollector, &Thrown);
    // The call stands left of the && so that each variant is registered even if an earlier one
    // failed.
    for (int32_t variant : kThrownFlyers)
        ok = FamiliarVariantTable::Register(variant, &Thrown) && ok;
    return ok;
}

[[maybe_unused]] const bool kRegistered = RegisterAll();

} // namespace
