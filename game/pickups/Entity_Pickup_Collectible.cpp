/*
 * Hands a pedestal's collectible to a player and settles what stays behind: a swapped-out active
 * item, an empty stand or nothing. TakeCollectible checks its refusals first, then runs the
 * exchange in one pass, using the pickup's own sprite first for the lifted item and then for the
 * leftover. Several values are therefore read early, before Morph and the later assignments
 * overwrite them. Rival options in the room are put on a short countdown at the end.
 */
#include "pickups/Entity_Pickup.h"

#include "Math/Random.h"
#include "System/Log.h"
#include "core/RoomType.h"
#include "core/ids/EffectIds.h"
#include "core/ids/SeedEffectIds.h"
#include "entity/EntityList.h"
#include "entity/FeedbackServices.h"
#include "items/PoolServices.h"
#include "entity/RunRecordServices.h"
#include "items/ItemConfig.h"
#include "pickups/Entity_Pickup_PlayerCalls.h"
#include "pickups/Entity_Pickup_Rules.h"
#include "player/PillEffects.h"
#include "roomgrid/RoomGrid.h"

using ZIRK::Math::Vector2;
using namespace PickupRules;
namespace Calls = PickupPlayerCalls;

namespace {

constexpr int32_t kDoorSlots = 8;
// The square of 70 units, so IsNearDoor can compare squared lengths without a root; a door exactly
// 70 away does not count.
constexpr float kDoorReachSquared = 4900.0f;
constexpr int32_t kEventAngelItems = 15;
constexpr int32_t kVanishFrames = 4;
constexpr int32_t kRestockWait = 20;

const ItemConfig::Item* CollectibleRecord(int32_t id)
{
    const ItemConfig* items = Run::ItemConfiguration();
    return items != nullptr ? items->GetCollectible(id) : nullptr;
}

void ShowPicture(ANM2& sprite, int32_t id)
{
    // An unknown item or one without a picture leaves the sprite as it was.
    const ItemConfig::Item* item = CollectibleRecord(id);
    if (item == nullptr || item->GfxFileName.empty())
        return;
    sprite.ReplaceSpritesheet(1, item->GfxFileName);
    sprite.LoadGraphics();
}

bool IsNearDoor(const Vector2& position)
{
    for (int32_t slot = 0; slot < kDoorSlots; ++slot)
        if (ActiveRoom().RoomHasDoor(slot) &&
            (ActiveRoom().RoomDoorPosition(slot) - position).LengthSquared() < kDoorReachSquared)
            return true;
    return false;
}

// The item banner: the name, and the description as its second line; both garbled under the
// garbling seed.
void ShowItemBanner(const ItemConfig::Item& record)
{
    if (CurrentStepFacts().HasSeedEffect(SeedGarbledNames))
        Feedback().ShowItemText(PillEffects::Garble(record.Name), PillEffects::Garble(record.Description));
    else
        Feedback().ShowItemText(record.Name, record.Description);
}

} // namespace

bool Entity_Pickup::TakeCollectible(Entity_Player& player)
{
    // Timeout is -1 while no countdown runs, so an option that VanishOtherOptions has condemned
    // can no longer be taken in its last frames.
    if (SubType == 0 || player.Look.IsHoldingItem() || !Calls::CanAddCollectible(player) || Wait > 0 || Timeout >= 0)
        return false;
    Pools().RemoveCollectibleFromPool(SubType);
    // The price on entry decides further down whether an emptied pedestal is removed and whether
    // the shop restocks.
    const int32_t keptPrice = Price;
    const bool wasFixed = Variant == PickupFixedCollectible;
    if (wasFixed)
    {
        // Morph below is given this Variant, so an item swapped out here ends up on an ordinary
        // pedestal.
        TargetPosition = Position;
        Variant = PickupCollectible;
    }
    PlayPickupSound();

    int32_t item = SubType;
    if (item == CollectibleKeyPieceFull && player.Inventory.HasCollectible(CollectibleFixedPedestal))
    {
        // Only a pedestal item in the first active slot passes on its charge: 3 in the main bar
        // and 2 in the battery give 5, while one held elsewhere gives 0.
        const int32_t slot = player.GetActiveItem(0) == CollectibleFixedPedestal ? 0 : -1;
        Charge = slot == 0 ? player.Actives.ActiveCharge + player.Actives.BatteryCharge : 0;
        Calls::RemoveCollectible(player, CollectibleFixedPedestal);
        item = CollectibleKeyPieceJoined;
        ShowPicture(m_sprite, item);
    }
    if (const ItemConfig::Item* record = CollectibleRecord(item); record != nullptr)
        ShowItemBanner(*record);

    // Read before the exchange stores the old item's charge in the same field.
    const int32_t charge = Charge;
    const int32_t overlayFrame = m_sprite.OverlayAnimation.Data != nullptr ? m_sprite.GetOverlayFrame() : -1;
    if (!wasFixed)
    {
        m_sprite.RemoveOverlay();
        m_sprite.Play("PlayerPickupSparkle", true);
    }
    else
        m_sprite.Play("Idle", true);
    player.Look.AnimatePickup(m_sprite, false);

    bool exchanged = false;
    const ItemConfig::Item* record = CollectibleRecord(item);
    if (record != nullptr && record->Type == ItemConfig::ITEM_ACTIVE)
    {
        const int32_t old = player.GetActiveItem(0);
        // A free second slot takes the new active item, so nothing has to be given back.
        const bool secondFree = player.Inventory.HasCollectible(CollectibleSecondActive) && player.GetActiveItem(1) == 0;
        if (old != 0 && !secondFree)
        {
            // Main and battery charge are summed before the old item is removed, and stored after
            // Morph so that the leftover keeps them.
            const int32_t oldCharge = player.Actives.ActiveCharge + player.Actives.BatteryCharge;
            Calls::RemoveCollectible(player, old);
            Morph(Type, Variant, old, false);
            Charge = oldCharge;
            ShowPicture(m_sprite, old);
            if (IsNearDoor(player.Position))
                PushFromDoorState = 1;
            exchanged = true;
        }
    }
    if (overlayFrame >= 0 && m_sprite.SetOverlayAnimation("Alternates"))
        m_sprite.SetOverlayFrame("Alternates", static_cast<float>(overlayFrame));
    // Touched still describes the item being taken; it is set for the leftover only afterwards. An
    // item put down and picked up again is thus not counted twice as an angel item.
    Calls::QueueItem(player, item, charge, Touched);
    if (!Touched && CurrentStepFacts().RoomType == ROOM_ANGEL)
        Records().IncreaseEventCounter(kEventAngelItems, 1);

    if (exchanged)
    {
        Touched = true;
        m_sprite.Play("Idle", true);
    }
    else
    {
        Log(LOG_INFO, "item taken without exchange\n");
        // SubType 0 marks an empty stand, which TakeCollectible refuses and VanishOtherOptions
        // skips.
        SubType = 0;
        if (keptPrice != 0 || wasFixed)
            Remove();
        else
            m_sprite.SetFrame("Empty", 0.0f);
    }
    if (keptPrice != 0 && FirstHasCollectible(CollectibleRestockShop) && CurrentStepFacts().RoomType == ROOM_SHOP)
    {
        // The grid index must be taken before Position moves, as the restock belongs to the old
        // place.
        if (const RoomGrid* grid = CurrentStepFacts().Grid; grid != nullptr)
            ActiveRoom().QueueRoomShopRestock(grid->GetGridIndex(Position), ShopItemId);
        Position = ActiveRoom().FreePickupSpawnPosition(Position, 10.0f, false);
        TargetPosition = Position;
        Wait = kRestockWait;
    }
    if (TheresOptionsPickup)
        VanishOtherOptions();
    return true;
}

void Entity_Pickup::VanishOtherOptions()
{
    if (EntityList* list = ActiveRoom().RoomEntities(); list != nullptr)
        for (Entity* entity : list->QueryType(EntPickup, PickupCollectible, -1, false, false))
        {
            auto* other = Entity_Pickup::From(entity);
            if (other == nullptr || other == this || !other->TheresOptionsPickup || other->SubType == 0)
                continue;
            ActiveRoom().Spawn(EntEffect, EffectPoof, other->Position + Vector2(0, 10), Vector2(), nullptr, 0, Random());
            // Starts the countdown rather than removing the pickup at once.
            other->Timeout = kVanishFrames;
        }
    TheresOptionsPickup = false;
}
