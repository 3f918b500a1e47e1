/*
 * Runs the item carrier as a state machine held in State. It floats near its parent while a
 * reticle is steered, then picks the nearest useful thing to the reticle's last point, flies there
 * and blasts, unlocks, attacks or fetches it; a fetched pickup is carried back before the carrier
 * vanishes. The choice is shared between updates through CarryKind, TargetPosition, the child
 * entity and CarryGridIndex, where an index of 0 or more means a grid cell was chosen and there is
 * no child.
 */
#include "pickups/Entity_Effect.h"

#include <algorithm>

#include "Math/Directions.h"
#include "Math/Random.h"
#include "core/Run.h"
#include "core/ids/EffectFamilyIds.h"
#include "core/ids/EffectIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/GridIds.h"
#include "core/ids/PickupIds.h"
#include "core/RoomType.h"
#include "core/ids/SoundIds.h"
#include "entity/EntityList.h"
#include "entity/RoomServices.h"
#include "grid/GridEntity.h"
#include "grid/GridEntity_Door.h"
#include "pickups/Entity_Pickup.h"
#include "player/Entity_Player.h"
#include "roomgrid/RoomGrid.h"

using ZIRK::Math::Vector2;

namespace {

// What the carrier does once there.
enum CarryKind : int32_t
{
    CarryNothing = 0,
    CarryBlast = 1,
    CarryUnlock = 2,
    CarryAttack = 3,
    CarryFetch = 4,
};

enum CarrierState : int32_t
{
    CarrierFloat = 0,
    CarrierGo = 1,
    CarrierCarry = 2,
    CarrierVanish = 3,
};

constexpr int32_t kDestroyedGridState = 2;
constexpr int32_t kSpentTntState = 4;
// Fire places past the first two kinds are the ones the carrier blows out.
constexpr int32_t kLastPlainFireplace = 1;

bool IsFetchedPickup(const Entity& pickup)
{
    // The simple kinds are always worth fetching, but a collectible or a chest counts only while
    // its SubType is not 0.
    switch (pickup.Variant)
    {
    case PickupHeart: case PickupCoin: case PickupKey: case PickupBomb: case PickupSack: case PickupPill: case PickupBattery:
    case PickupCard: case PickupTrinket:
        return true;
    case PickupCollectible:
        return pickup.SubType != 0;
    case PickupChest: case PickupBombChest: case PickupSpikedChest: case PickupCountingChest: case PickupHiddenChest:
    case PickupLockedChest:
    case PickupEternalChest:
        return pickup.SubType != 0;
    default:
        return false;
    }
}

// The kind of what the carrier would do with the entity; CarryNothing when it leaves it alone.
int32_t KindOfEntity(const Entity& entity)
{
    // These are tested before the enemy check, so one of them that also counts as a vulnerable
    // enemy is blasted and not attacked. Fireplaces and barrels qualify only while they have more
    // than 1 hit point left.
    if ((entity.Type == NpcFireplace && entity.Variant > kLastPlainFireplace && entity.HitPoints > 1.0f) || entity.Type == NpcShopkeeper ||
        (entity.Type == NpcBarrel && entity.HitPoints > 1.0f))
        return CarryBlast;
    if (entity.IsVulnerableEnemy() && !entity.IsDead())
        return CarryAttack;
    if (entity.Type == EntPickup && entity.IsVisible() && entity.Exists() && IsFetchedPickup(entity))
        return CarryFetch;
    if (entity.Type == EntSlot && !entity.GetSprite().IsPlaying("Broken"))
        return CarryBlast;
    return CarryNothing;
}

// The reticle blinks faster the longer it is held.
int32_t ReticlePeriod(int32_t age)
{
    // At age 40 the period is still 10 frames, at 41 it is 8, and from 71 on it is 2, which
    // changes the colour on every frame.
    if (age <= 40)
        return 10;
    if (age <= 55)
        return 8;
    if (age <= 65)
        return 6;
    return age <= 70 ? 4 : 2;
}

} // namespace

bool Entity_Effect::UpdateCarrier()
{
    if (CarrySprite.Loaded)
        CarrySprite.Update();
    // A state that leaves this at zero lets the carrier coast to a stop through the blend below.
    Vector2 wish;
    switch (State)
    {
    case CarrierFloat:
        FloatNearPlayer(wish);
        break;
    case CarrierGo:
        GoToCarrierTarget(wish);
        break;
    case CarrierCarry:
        CarryBack(wish);
        break;
    default:
        // The other steps only set CarrierVanish, so the poof and the removal happen here alone,
        // one update later. The false return tells the caller that the effect is gone.
        ActiveRoom().Spawn(EntEffect, EffectPoof, Position, Vector2(), this, 0, Random());
        Remove();
        return false;
    }
    // Velocity moves a tenth of the way to the wish each update: from rest with a wish of 8 it
    // becomes 0.8, then 1.52, and so nears 8 without a jerk.
    Velocity = Velocity * 0.9f + wish * 0.1f;
    return true;
}

void Entity_Effect::FloatNearPlayer(Vector2& wish)
{
    PlayIfPresent("Float", false);
    Entity* parent = GetParent();
    // Past 70 units the carrier follows at a wish of 6. Closer in, the damping here adds to that
    // in UpdateCarrier, leaving 0.81 of the velocity after each update.
    if (parent != nullptr && parent->Position.Distance(Position) > 70.0f)
        wish = (parent->Position - Position).Normalized() * 6.0f;
    else
        Velocity *= 0.9f;
    Entity* reticle = GetTarget();
    if (reticle != nullptr && !reticle->IsDead() && parent != nullptr && parent->IsPlayer())
    {
        reticle->Velocity = static_cast<Entity_Player*>(parent)->GetShootingJoystick() * 20.0f;
        const int32_t age = reticle->GetFrameCount();
        const int32_t period = ReticlePeriod(age);
        // The first half of each period is dim: with a period of 10, remainders 0 to 4 are dim and
        // 5 to 9 are lit.
        const bool dim = age % period < period / 2;
        const ColorMod dimColour(0.0f, 0.0f, 0.0f, 0.5f, -230.0f / 255.0f, 100.0f / 255.0f, 215.0f / 255.0f);
        const ColorMod litColour(0.0f, 0.0f, 0.0f, 0.8f, -200.0f / 255.0f, 150.0f / 255.0f, 1.0f);
        reticle->SetColor(dim ? dimColour : litColour, -1, 255, false, false);
        // Kept on every update, so that the last aimed point is still known once the reticle is
        // dead and ChooseCarrierTarget needs it.
        TargetPosition = reticle->Position;
        return;
    }
    // A live reticle without a player as parent cannot be steered, so the carrier just waits for
    // it to end.
    if (reticle != nullptr && !reticle->IsDead())
        return;
    if (parent != nullptr && parent->IsPlayer())
        static_cast<Entity_Player*>(parent)->Look.AnimateCollectible(CarrierHeldItem, "HideItem", "PlayerPickupSparkle");
    ChooseCarrierTarget();
}

// The nearest thing to the reticle's point wins; a tie keeps the one found first, cells first.
void Entity_Effect::ChooseCarrierTarget()
{
    // Copied first because TargetPosition is overwritten with the chosen point at the end.
    const Vector2 aim = TargetPosition;
    CarryKind = CarryNothing;
    float best = 0.0f;
    Vector2 chosen;
    const auto consider = [&](int32_t kind, const Vector2& point) {
        const float d = point.DistanceSquared(aim);
        // CarryKind also tells whether there is a candidate yet, so the first one is accepted at
        // any distance and best is compared only after that.
        if (kind == CarryNothing || (CarryKind != CarryNothing && d >= best))
            return false;
        CarryKind = kind;
        best = d;
        chosen = point;
        return true;
    };
    RoomServices& room = ActiveRoom();
    const RoomGrid* grid = CurrentStepFacts().Grid;
    // Without a grid the loop does not run and only entities can be chosen.
    for (int32_t cell = 0; grid != nullptr && cell < grid->GetSize(); ++cell)
    {
        GridEntity* gridEntity = room.GridEntityInCell(cell);
        if (gridEntity == nullptr || gridEntity->GetState() == kDestroyedGridState)
            continue;
        const GridEntityType kind = gridEntity->GetType();
        const Vector2 at = grid->GetGridPosition(cell);
        bool taken = false;
        if (kind == GridEntityType::RockTinted || kind == GridEntityType::RockAlt ||
            kind == GridEntityType::RockSuperSpecial || (kind == GridEntityType::TNT && gridEntity->GetState() < kSpentTntState) ||
            (kind == GridEntityType::Statue && gridEntity->GetVariant() == StatueBlastable))
            taken = consider(CarryBlast, at);
        else if (kind == GridEntityType::Door && !static_cast<GridEntity_Door*>(gridEntity)->IsOpen())
        {
            // Closed doors to secret and super secret rooms are blasted open, the others unlocked.
            // The point flown to lies 20 units from the door's cell, against the door's Direction.
            const bool special = room.IsDoorToRoomType(cell, ROOM_SECRET) || room.IsDoorToRoomType(cell, ROOM_SUPERSECRET);
            const Vector2 front =
                at - DirectionToVector(static_cast<GridEntity_Door*>(gridEntity)->Direction) * 20.0f;
            taken = consider(special ? CarryBlast : CarryUnlock, front);
        }
        else if (kind == GridEntityType::PressurePlate && gridEntity->GetState() == 0)
            taken = consider(CarryFetch, at);
        // The index follows the current best only, so a cell that lost to a nearer one never
        // replaces it.
        if (taken)
            CarryGridIndex = cell;
    }
    // Entities compete against the best cell's distance, so one takes over only when strictly
    // nearer; it then clears the index to show that the target is no longer a cell.
    if (EntityList* list = room.RoomEntities())
        for (Entity* entity : list->GetRoomList())
            if (entity != this && consider(KindOfEntity(*entity), entity->Position))
            {
                SetChild(entity);
                CarryGridIndex = -1;
            }
    // A cell won, so a child from before must not be taken for the target.
    if (CarryGridIndex >= 0)
        SetChild(nullptr);
    TargetPosition = chosen;
    State = CarryKind != CarryNothing ? CarrierGo : CarrierVanish;
}

void Entity_Effect::GoToCarrierTarget(Vector2& wish)
{
    Entity* child = GetChild();
    // A pickup may move after it was chosen, so its present place is used; a pressure plate has no
    // child and keeps the stored point.
    const Vector2 goal = CarryKind == CarryFetch && child != nullptr ? child->Position : TargetPosition;
    wish = (goal - Position).Normalized() * 8.0f;
    const float distance = goal.Distance(Position);
    switch (CarryKind)
    {
    case CarryUnlock:
        if (distance < 40.0f)
        {
            GridEntity* gridEntity = ActiveRoom().GridEntityInCell(CarryGridIndex);
            if (gridEntity != nullptr && gridEntity->GetType() == GridEntityType::Door)
            {
                auto* door = static_cast<GridEntity_Door*>(gridEntity);
                // Open is the fallback for a door that TryUnlock refuses, so a closed door gets
                // one of the two calls.
                if (!door->IsOpen() && !door->TryUnlock(true))
                    door->Open();
            }
            State = CarrierVanish;
        }
        break;
    case CarryBlast:
        if (distance < 20.0f)
        {
            ExplodeAt(Position, 20.0f, 0, ColorMod(), GetParent());
            State = CarrierVanish;
        }
        break;
    case CarryAttack:
        // The enemy can die or disappear on the way, for example by another's hand, so it is
        // checked before any use of the pointer.
        if (child == nullptr || !child->Exists() || child->IsDead())
        {
            State = CarrierVanish;
            wish = Vector2();
            break;
        }
        wish = (child->Position - Position).Resized(std::min(distance, 8.0f));
        if (IsFrame(10, 0) && distance < Size)
        {
            child->TakeDamage(3.0f, 0, EntityRef::FromEntity(GetParent()), 30);
            SetColor(ColorMod(0.6f, 0.6f, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f), 5, 200, true, false);
        }
        break;
    case CarryFetch:
        // Being invisible ends the errand, as the pickup was visible when it was chosen. A plate
        // passes this test because it has no child.
        if (child != nullptr && !child->IsVisible())
            State = CarrierVanish;
        else if (distance < 16.0f)
            ReachCarrierPickup(child);
        break;
    default:
        State = CarrierVanish;
        break;
    }
}

void Entity_Effect::ReachCarrierPickup(Entity* child)
{
    Entity* parent = GetParent();
    if (CarryGridIndex >= 0)
    {
        GridEntity* plate = ActiveRoom().GridEntityInCell(CarryGridIndex);
        if (plate != nullptr && plate->GetType() == GridEntityType::PressurePlate && parent != nullptr &&
            parent->IsPlayer())
        {
            auto* player = static_cast<Entity_Player*>(parent);
            // The player is put on the plate for a single update of it and then moved back, so the
            // plate sees a player standing there although they never walked to it.
            player->SetMinDamageCooldown(1);
            const Vector2 kept = player->Position;
            player->Position = plate->GetPosition();
            plate->Update();
            player->Position = kept;
        }
        State = CarrierVanish;
        return;
    }
    if (child == nullptr || child->Type != EntPickup)
    {
        State = CarrierVanish;
        return;
    }
    auto* pickup = static_cast<Entity_Pickup*>(child);
    if (pickup->Price != 0)
    {
        // RandomInt(3) gives 0, 1 or 2, so two tries in three take the item for free and queue its
        // shop slot for restocking; a 0 refuses with a sound and leaves the price as it was.
        if (GetDropRNG().RandomInt(3) != 0)
        {
            const int32_t slot = pickup->ShopItemId;
            pickup->SetPrice(0);
            const RoomGrid* grid = CurrentStepFacts().Grid;
            ActiveRoom().QueueRoomShopRestock(grid != nullptr ? grid->GetGridIndex(pickup->Position) : -1, slot);
        }
        else
        {
            Run::PlaySound(SoundCarrierRefused, 1.0f, 2, false, 1.0f);
            State = CarrierVanish;
            return;
        }
    }
    if (pickup->Variant == PickupCoin && pickup->SubType == CoinSticky)
    {
        State = CarrierVanish;
        return;
    }
    if (pickup->Variant == PickupBombChest)
    {
        ExplodeAt(Position, 20.0f, 0, ColorMod(), GetParent());
        State = CarrierVanish;
        return;
    }
    // These chests are opened where they stand and not carried.
    if (pickup->Variant == PickupCountingChest || pickup->Variant == PickupLockedChest)
    {
        pickup->TryOpenChest();
        State = CarrierVanish;
        return;
    }
    // Only a copy of the sprite travels. The pickup itself stays in the room, hidden and without
    // collision, so that CarryBack can put the same entity down again.
    CarrySprite = pickup->GetSprite();
    if (pickup->Variant == PickupCollectible && CarrySprite.GetAnimationData("ShopIdle") != nullptr)
        CarrySprite.Play("ShopIdle", true);
    CarrySprite.OverlayAnimation.SetAnimationData(nullptr);
    CarrySprite.Scale = Vector2(0.8f, 0.8f);
    // Must be read before the class is set to None below, since CarryBack restores it from here.
    CarriedCollisionClass = pickup->GetEntityCollisionClass();
    pickup->Visible = false;
    pickup->SetEntityCollisionClass(EntityCollisionClass::None);
    State = CarrierCarry;
}

void Entity_Effect::CarryBack(Vector2& wish)
{
    PlayIfPresent("Carry", false);
    Entity* parent = GetParent();
    Entity* child = GetChild();
    if (parent == nullptr || child == nullptr || !child->Exists())
    {
        State = CarrierVanish;
        return;
    }
    wish = (parent->Position - Position).Normalized() * 8.0f;
    if (parent->Position.Distance(Position) >= 32.0f)
        return;
    const Vector2 spot = ActiveRoom().FreePickupSpawnPosition(parent->Position, 40.0f, false);
    child->Position = spot;
    // A stored target position moves along with the pickup, so that it does not still point to the
    // old place; zero is taken as not set.
    if (child->TargetPosition != Vector2())
        child->TargetPosition = spot;
    child->Visible = true;
    child->SetEntityCollisionClass(CarriedCollisionClass);
    PlayIfPresent("Float", true);
    State = CarrierVanish;
}
