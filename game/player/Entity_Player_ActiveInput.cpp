/*
 * Runs a player's active item for one update: recharge, read the use button, act on it, then
 * refresh stats that depend on the charge. UpdateActiveItemInput drives this and takes snapshots
 * of the charge and item state first, because later steps decide by comparing against them. A
 * press goes through PressUseButton, which fires the item, hurts the player for a charge, or does
 * nothing, and then may put away an item already held up. One special item works by holding: it
 * starts while the button is down and ends on release. The slots, charges and ItemState in the
 * player's Actives are the state shared by all these steps.
 */
#include <algorithm>
#include <optional>

#include "Input/Manager.h"
#include "Math/Random.h"
#include "core/LuaCallbacks.h"
#include "core/Run.h"
#include "core/ids/ActiveItemIds.h"
#include "core/ids/CollectibleIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/PickupIds.h"
#include "entity/EntityFlag.h"
#include "entity/EntityList.h"
#include "entity/FeedbackServices.h"
#include "entity/RoomServices.h"
#include "items/ItemConfig.h"
#include "player/ActiveItemEffects.h"
#include "player/Entity_Player.h"

using ZIRK::Math::Vector2;

namespace {

constexpr int32_t kUseItemAction = 9;
constexpr uint32_t kUseItemTrigger = 0x10;
// Updates that ActiveSubCharge must count before the slow charger grants its single charge.
constexpr int32_t kSlowChargeFrames = 450;
constexpr float kEmptyPainDamage = 4.0f;
constexpr int32_t kHitCountdown = 30;
constexpr float kDropRadius = 40.0f;
// Items put away without the HideItem animation.
constexpr int32_t kNoHideItems[] = {130, 181, 338};
constexpr int32_t kBookOverlayDelay = 3;

struct BookPage
{
    int32_t Item;
    int32_t Page;
};

// The full-screen pages some items show as they are used from the button.
constexpr BookPage kBookPages[] = {{33, 10}, {34, 34}, {35, 1},   {39, 7},   {41, 8},   {65, 9},
                                   {66, 14}, {78, 11}, {123, 2},  {124, 4},  {171, 32}, {386, 37},
                                   {283, 28}, {284, 17}, {285, 18}, {291, 19}, {292, 15}, {406, 36}};

void ShowBookBeforeUse(int32_t id)
{
    for (const BookPage& page : kBookPages)
        if (page.Item == id)
            // The flood book's page shows at once.
            Feedback().PlayGiantBook(page.Page, id == CollectibleFlood ? 0 : kBookOverlayDelay);
}

struct UseInput
{
    bool Pressed = false;
    bool Triggered = false;
};

// A value returned by a Lua callback wins even when it is false; the input manager is asked only
// when the callback returns nothing. Pressed and Triggered are overridden separately.
UseInput ReadUseInput(Entity_Player& player)
{
    using ZIRK::Input::g_InputManager;
    UseInput input;
    const std::optional<bool> pressed =
        LuaCallbacks::PreActionHookB(&player, LuaCallbacks::kHookActionPressed, kUseItemAction);
    input.Pressed = pressed ? *pressed : g_InputManager.IsActionPressed(kUseItemAction, player.ControllerIndex);
    const std::optional<bool> triggered =
        LuaCallbacks::PreActionHookB(&player, LuaCallbacks::kHookActionTriggered, kUseItemAction);
    input.Triggered =
        triggered ? *triggered : g_InputManager.IsActionTriggered(kUseItemAction, player.ControllerIndex);
    return input;
}

// Adds one unit per call, filling the normal charge before the battery. With a max of 110, a
// charge of 109 becomes 110, and only the next call starts the battery, which stops at 110 as
// well.
void RechargeSlot(int32_t& charge, int32_t& battery, int32_t max, bool hasBattery)
{
    if (charge < max)
        ++charge;
    else if (hasBattery && battery < max)
        ++battery;
}

void RechargeOverTime(Entity_Player& player)
{
    PlayerActiveItems& actives = player.Actives;
    const bool hasBattery = player.Inventory.HasCollectible(ActiveRefBattery);
    if (player.Actives.HasTimedItem())
        RechargeSlot(actives.ActiveCharge, actives.BatteryCharge, PlayerActiveItems::MaxChargesOf(player, actives.ActiveItems[0]),
                     hasBattery);
    // Handled before the empty-slot return below, so a timed item in the secondary slot recharges
    // even with no primary item.
    PlayerActiveItems::ActiveItemDesc& secondary = actives.SecondaryActiveItem;
    if (PlayerActiveItems::IsTimedItem(secondary.Item))
        RechargeSlot(secondary.Charge, secondary.BatteryCharge, PlayerActiveItems::MaxChargesOf(player, secondary.Item), hasBattery);
    if (actives.ActiveItems[0] == 0)
        return;
    // The slow charger serves only a one-charge item that is fully empty.
    const bool slowCharging = player.Inventory.HasCollectible(ActiveRefSlowCharger) &&
                              PlayerActiveItems::MaxChargesOf(player, actives.ActiveItems[0]) == 1 && actives.ActiveCharge == 0;
    if (!slowCharging)
    {
        // Progress isn't kept: once the conditions fail, for example after a swap to an item with
        // more charges, the count starts over.
        actives.ActiveSubCharge = 0;
        return;
    }
    const EntityList* list = ActiveRoom().RoomEntities();
    // The count needs a living enemy to start, but once above zero it goes on without any.
    if (actives.ActiveSubCharge > 0 || (list != nullptr && list->GetAliveEnemiesCount() > 0))
        ++actives.ActiveSubCharge;
    if (actives.ActiveSubCharge >= kSlowChargeFrames)
    {
        actives.ActiveSubCharge = 0;
        // The secondary slot's Lock is raised only around this one call and must come down again
        // straight after.
        actives.SecondaryActiveItem.Lock = true;
        player.Actives.SetActiveCharge(player, 1);
        actives.SecondaryActiveItem.Lock = false;
    }
}

// The held trinkets that act on every use from the button.
void ApplyUseTrinkets(Entity_Player& player, bool slotKept)
{
    const int32_t id = player.Actives.ActiveItems[0];
    // Skipped when the use filled or emptied the secondary slot, since the primary slot may then
    // hold a different item from the one used.
    if (id != 0 && slotKept && player.Inventory.HasTrinket(ActiveTrinketDropOnUse))
    {
        const Vector2 at = ActiveRoom().FreePickupSpawnPosition(player.Position, kDropRadius, false);
        Entity* dropped = ActiveRoom().Spawn(EntPickup, PickupCollectible, at, Vector2(), &player, id,
                                             player.GetCollectibleRNG(id).Next());
        // The charge is copied onto the dropped item while the slot still holds it, before
        // RemoveCollectible takes the item away. UseFromButton discharges first, so what is stored
        // is the charge left after the use.
        if (dropped != nullptr)
            dropped->StoreItemCharge(player.Actives.ActiveCharge);
        player.ResetItemState();
        player.RemoveCollectible(id);
    }
    if (player.Inventory.HasTrinket(ActiveTrinketAlsoTeleport))
        player.Actives.UseActiveItem(player, ActiveTrinketTeleportItem, false, true, false, true);
}

// The random active item the disguised-items challenge uses in place of the held one.
void UseDisguisedItem(Entity_Player& player)
{
    const ItemConfig* items = player.Items();
    if (items == nullptr)
        return;
    int32_t candidates[1024];
    int32_t count = 0;
    // The size check drops items beyond the 1024th candidate instead of writing past the array.
    for (const auto& item : items->GetCollectibles())
        if (item != nullptr && item->Type == ItemConfig::ITEM_ACTIVE && item->ID != ActiveRefDisguisedSkip &&
            count < static_cast<int32_t>(std::size(candidates)))
            candidates[count++] = item->ID;
    // Also keeps the modulo below from dividing by zero.
    if (count == 0)
        return;
    const int32_t id = candidates[Random() % static_cast<uint32_t>(count)];
    player.Actives.UseActiveItem(player, id, true, true, false, false);
    player.Costumes.Add(items->GetCollectible(id), true);
}

// Uses the item in the primary slot, perhaps twice, then spends its charge and applies the
// trinkets. The order matters because a use can change the slots and the item state, which is why
// both are read again afterwards.
void UseFromButton(Entity_Player& player, int32_t stateBefore)
{
    PlayerActiveItems& actives = player.Actives;
    const int32_t id = actives.ActiveItems[0];
    // Whether the secondary slot was occupied before the use. A difference afterwards shows that
    // the slots changed, and the charge now in the primary slot shouldn't be spent for the old
    // item.
    const bool secondaryBefore = actives.SecondaryActiveItem.Item != 0;
    const ItemConfig* items = player.Items();
    const ItemConfig::Item* item = items != nullptr ? items->GetCollectible(id) : nullptr;
    // An item with a cooldown can't be used again at zero charge while its effect is still
    // running.
    if (actives.ActiveCharge == 0 && item != nullptr && item->MaxCooldown != 0 &&
        player.GetEffects().HasCollectibleEffect(id))
        return;
    ShowBookBeforeUse(id);
    if (CurrentStepFacts().Challenge == ActiveChallengeRandomActive)
    {
        UseDisguisedItem(player);
        if (actives.ItemState != 0 && (actives.SecondaryActiveItem.Item != 0) == secondaryBefore)
            player.Actives.DischargeActiveItem(player);
    }
    else
        player.Actives.UseActiveItem(player, id, true, true, false, true);
    // Read again because the first use may have replaced or removed the item.
    const int32_t current = actives.ActiveItems[0];
    // The second use needs an item that costs charges and a player with nothing held up before or
    // after the first use. Ids 523 and 527 are excluded.
    if (player.Inventory.HasCollectible(ActiveRefTwiceUser) && actives.ItemState == 0 && stateBefore == 0 && current != 0 &&
        PlayerActiveItems::MaxChargesOf(player, current) > 0 && current != 523 && current != 527)
        player.Actives.UseActiveItem(player, current, false, true, false, true);
    // Worked out after the possible second use, so it covers slot changes made by either one.
    const bool slotKept = (actives.SecondaryActiveItem.Item != 0) == secondaryBefore;
    if (actives.ItemState == 0 || actives.ItemState == 147)
    {
        // This item loses one charge per use instead of being discharged, so 12 becomes 11, and 0
        // stays 0.
        if (actives.ActiveItems[0] == ActiveRefCountedCharge)
        {
            if (actives.ActiveCharge > 0)
                player.Actives.SetActiveCharge(player, actives.ActiveCharge - 1);
        }
        else if (slotKept)
            player.Actives.DischargeActiveItem(player);
    }
    ApplyUseTrinkets(player, slotKept);
}

// Trades damage for a full charge. It needs a charge of exactly zero, so a partly charged item
// gives no effect, and the refill comes only if TakeDamage reports that the hit landed.
void HurtForEmptyCharge(Entity_Player& player)
{
    PlayerActiveItems& actives = player.Actives;
    if (actives.ActiveCharge != 0 || !player.Inventory.HasCollectible(ActiveRefEmptyPainCharge) || actives.ItemState != 0)
        return;
    if (player.TakeDamage(kEmptyPainDamage, 0, EntityRef(), kHitCountdown))
        player.Actives.SetActiveCharge(player, PlayerActiveItems::MaxChargesOf(player, actives.ActiveItems[0]));
}

// A press while an item is held up puts it away.
void CancelHeldItem(Entity_Player& player, int32_t stateBefore)
{
    PlayerActiveItems& actives = player.Actives;
    // A state that differs from the snapshot was changed by this very press, so the newly raised
    // item must stay up. Only an item already held before the press, with no timer running, is put
    // away.
    if (actives.ItemState != stateBefore || actives.ActiveItemTimer > 0 || actives.ItemState == 0)
        return;
    const ItemConfig* items = player.Items();
    if (actives.ItemState == ActiveRefCostumeState)
        player.Costumes.Remove(items != nullptr ? items->GetCollectible(ActiveRefCostumeState) : nullptr);
    else
        player.Costumes.TryRemoveCollectible(actives.ActiveItems[0], false);
    player.ResetItemState();
    const int32_t id = actives.ActiveItems[0];
    if (id != 0 && stateBefore != 0 && std::find(std::begin(kNoHideItems), std::end(kNoHideItems), id) == std::end(kNoHideItems))
        player.Look.AnimateCollectible(id, "HideItem", "PlayerPickupSparkle");
}

void PressUseButton(Entity_Player& player, bool startsHold, int32_t stateBefore)
{
    PlayerActiveItems& actives = player.Actives;
    // Recorded for any press that gets here, even if the item is short of charge and nothing is
    // used.
    player.LastActionTriggers |= kUseItemTrigger;
    const int32_t id = actives.ActiveItems[0];
    const int32_t max = PlayerActiveItems::MaxChargesOf(player, id);
    // A hold item at exactly full charge fires here and loses a single charge, skipping the normal
    // discharge. A frozen player can't start it.
    if (startsHold && actives.ActiveCharge == max)
    {
        if (!player.HasEntityFlags(EntityFlag::Frozen))
        {
            player.Actives.UseActiveItem(player, id, false, true, false, true);
            player.Actives.SetActiveCharge(player, actives.ActiveCharge - 1);
            ApplyUseTrinkets(player, true);
        }
    }
    else if (actives.ActiveCharge >= max)
        UseFromButton(player, stateBefore);
    else
        HurtForEmptyCharge(player);
    CancelHeldItem(player, stateBefore);
}

void ReleaseHeldItem(Entity_Player& player)
{
    player.GetEffects().RemoveCollectibleEffect(ActiveRefHeldTimed);
    const ItemConfig* items = player.Items();
    // Removing the effect leaves the stats it changed out of date, so the item's cache flags are
    // raised to have them recomputed.
    if (const ItemConfig::Item* item = items != nullptr ? items->GetCollectible(ActiveRefHeldTimed) : nullptr)
        player.Stats.CacheFlags |= item->CacheFlags;
    if (player.Stats.CacheFlags != 0)
        player.EvaluateItems();
}

} // namespace

void Entity_Player::UpdateActiveItemInput()
{
    PlayerActiveItems& actives = Actives;
    // Nothing runs while a held-up item's timer is counting, recharging included.
    if (Variant == PlayerCoopBaby || (actives.ActiveItemTimer != 0 && actives.ItemState != 0))
        return;
    // Taken before recharging, so that the check at the end notices charge gained as well as
    // charge spent.
    const int32_t oldCharge = actives.ActiveCharge;
    const int32_t stateBefore = actives.ItemState;
    if (!HasEntityFlags(EntityFlag::Frozen))
        RechargeOverTime(*this);
    const UseInput input = ReadUseInput(*this);
    const bool holdItem = actives.ActiveItems[0] == ActiveRefHeldTimed;
    const bool holding = GetEffects().HasCollectibleEffect(ActiveRefHeldTimed);
    // Starting needs the effect to be absent and releasing needs it present, so one update can't
    // do both. Disabled controls block a start but force a release, except during a stage
    // transition, when the effect is kept.
    const bool startsHold = holdItem && !holding && AreControlsEnabled() && input.Pressed;
    const bool releasesHold = holdItem && holding && !Run::IsStageTransitionRunning() &&
                              (!AreControlsEnabled() || !input.Pressed);
    // Ordinary items need a fresh trigger, while the hold item also reacts to a button that is
    // simply down.
    if (AreControlsEnabled() && (input.Triggered || startsHold) && actives.ActiveItems[0] != 0)
        PressUseButton(*this, startsHold, stateBefore);
    if (releasesHold)
        ReleaseHeldItem(*this);
    // One stat refresh covers all changes to the primary charge in this update; battery charge
    // isn't compared.
    if (actives.ActiveCharge != oldCharge &&
        (Inventory.HasTrinket(ActiveTrinketChargeStatsB) || Inventory.HasTrinket(ActiveTrinketChargeStatsA)))
    {
        Stats.CacheFlags |= kChargeTrinketCacheFlags;
        EvaluateItems();
    }
}
