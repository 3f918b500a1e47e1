/*
 * Moves charge into, out of and between the two active slots. Gains from cleared rooms and full
 * charges, as well as discharges, go through SetActiveCharge, which caps the main slot, sends the
 * excess to the battery, refreshes the statistics and passes the gain to the second slot. The
 * second slot's Lock suspends that sharing while a change is meant for the main slot alone.
 * SetItemCharge and SwapActiveItems write the charge fields directly.
 */
#include "player/PlayerActiveItems.h"

#include <algorithm>

#include "Math/Random.h"
#include "core/Run.h"
#include "core/ids/ActiveItemIds.h"
#include "core/ids/EntityTypeIds.h"
#include "entity/RoomServices.h"
#include "items/ItemConfig.h"
#include "player/ActiveItemEffects.h"
#include "player/PlayerInventory.h"
#include "player/PlayerView.h"
#include "player/TemporaryEffects.h"
#include "player/PlayerStats.h"
#include "roomgrid/RoomGrid.h"

using ZIRK::Math::Vector2;

namespace {

const Vector2 kBatterySparkOffset(0.0f, -24.0f);

void PlayChargeSound(int32_t sound)
{
    Run::PlaySound(sound, 1.0f, 2, false, 1.0f);
}

} // namespace

// Missing tables, an id of 0 or less and an unknown id all give 0, which NeedsCharge treats as
// nothing to charge.
int32_t PlayerActiveItems::MaxChargesOf(const PlayerView& player, int32_t id)
{
    const ItemConfig* items = player.Items();
    const ItemConfig::Item* item = items != nullptr && id > 0 ? items->GetCollectible(id) : nullptr;
    return item != nullptr ? item->MaxCharges : 0;
}

bool PlayerActiveItems::HasTimedItem() const
{
    return IsTimedItem(ActiveItems[0]);
}

bool PlayerActiveItems::NeedsCharge(const PlayerView& player) const
{
    const int32_t max = MaxChargesOf(player, ActiveItems[0]);
    if (ActiveItems[0] == 0 || max <= 0)
        return false;
    // With the battery collectible, a full main slot still needs charge until the stored amount
    // reaches the maximum as well.
    return ActiveCharge < max || (player.GetInventory().HasCollectible(ActiveRefBattery) && BatteryCharge < max);
}

// Takes the new total, not an amount to add. With a maximum of 6 and a charge of 5, a call with 8
// sets the charge to 6 and leaves 2 for the battery.
void PlayerActiveItems::SetActiveCharge(PlayerView& player, int32_t charge)
{
    const int32_t old = ActiveCharge;
    if (ActiveItems[0] != 0)
    {
        const int32_t max = MaxChargesOf(player, ActiveItems[0]);
        const int32_t fresh = std::min(charge, max);
        if (fresh > old)
        {
            ChargeFlash = kChargeFlashUpdates;
            // Timed items gain charge frame by frame, so a sound on each gain would repeat without
            // pause.
            if (!HasTimedItem())
                PlayChargeSound(charge < max ? ActiveSoundChargeStep : ActiveSoundChargeFull);
        }
        ActiveCharge = fresh;
        // ActiveCharge already holds the capped value here, so the difference is only what did not
        // fit, at most one further full charge.
        const int32_t over = std::max(0, std::min(max, charge - ActiveCharge));
        if (player.GetInventory().HasCollectible(ActiveRefBattery) && over > 0)
        {
            ChargeFlash = kChargeFlashUpdates;
            PlayChargeSound(ActiveSoundBattery);
            BatteryCharge = std::min(max, BatteryCharge + over);
            if (Entity* spark = ActiveRoom().Spawn(EntEffect, ActiveEffectBatterySpark, player.Position, Vector2(),
                                                   &player, 0, Random()))
            {
                spark->PositionOffset = kBatterySparkOffset;
                spark->DepthOffset = 1.0f;
            }
        }
    }
    // The statistics are evaluated again only when the main charge really moved; a gain that went
    // wholly to the battery does not count.
    if (ActiveCharge != old &&
        (player.GetInventory().HasTrinket(ActiveTrinketChargeStatsB) || player.GetInventory().HasTrinket(ActiveTrinketChargeStatsA)))
    {
        player.AddCacheFlags(kChargeTrinketCacheFlags);
        player.EvaluateItems();
    }
    // The requested gain is shared, not the part that fitted: a main slot full at 6 and asked for
    // 7 still passes on 1. This also runs with an empty main slot.
    ShareGainWithSecondary(player, charge - old);
    RefreshRequested = true;
}

void PlayerActiveItems::ShareGainWithSecondary(const PlayerView& player, int32_t gain)
{
    // A loss is never passed on, so spending the main item's charge leaves the second slot as it
    // was.
    ActiveItemDesc& secondary = SecondaryActiveItem;
    if (secondary.Item == 0 || secondary.Lock || gain <= 0)
        return;
    const int32_t max = MaxChargesOf(player, secondary.Item);
    secondary.Charge += gain;
    if (secondary.Charge > max)
    {
        // With a maximum of 4, a charge of 3 and a gain of 3, the slot ends at 4 and the cut of 2
        // is stored, or lost without the battery collectible.
        const int32_t cut = secondary.Charge - max;
        secondary.Charge = max;
        if (player.GetInventory().HasCollectible(ActiveRefBattery))
            secondary.BatteryCharge = std::min(max, secondary.BatteryCharge + cut);
    }
}

bool PlayerActiveItems::FullCharge(PlayerView& player)
{
    ActiveItemDesc& secondary = SecondaryActiveItem;
    // Locked so that the refill is not shared with the second slot; every way out unlocks it
    // again.
    secondary.Lock = true;
    const int32_t id = ActiveItems[0];
    const ItemConfig* items = player.Items();
    if (id > 0 && items != nullptr && items->GetCollectible(id) != nullptr)
    {
        const int32_t max = MaxChargesOf(player, id);
        const bool quarter = id == ActiveRefQuarterCharge;
        if (ActiveCharge < max)
        {
            // The quarter item gains a quarter of its maximum per call: at 5 of 12 it goes to 8.
            // Other items fill at once.
            SetActiveCharge(player, quarter ? std::min(max, ActiveCharge + max / 4) : max);
            secondary.Lock = false;
            return true;
        }
        if (player.GetInventory().HasCollectible(ActiveRefBattery) && BatteryCharge < max)
        {
            // The main slot is full here, so everything above max lands in the battery: twice the
            // maximum fills it, and the quarter item stores 3 more when its maximum is 12.
            SetActiveCharge(player, quarter ? max + max / 4 : 2 * max);
            secondary.Lock = false;
            return true;
        }
    }
    secondary.Lock = false;
    return false;
}

// Spending the charge moves the battery's store into the main slot: a full 6 with 4 stored becomes
// 4 with none stored.
void PlayerActiveItems::DischargeActiveItem(PlayerView& player)
{
    if (ActiveItems[0] == 0)
        return;
    const int32_t max = MaxChargesOf(player, ActiveItems[0]);
    int32_t fresh = BatteryCharge;
    if (player.GetInventory().HasCollectible(ActiveRefSlowCharger) && BatteryCharge + 1 < max)
    {
        fresh = BatteryCharge + 1;
        // A timed item restarts from at least half its maximum.
        if (HasTimedItem())
            fresh = std::max(fresh, max / 2);
        PlayChargeSound(ActiveSoundBattery);
        ActiveRoom().Spawn(EntEffect, ActiveEffectBatterySpark, player.Position, Vector2(), &player, 0, Random());
    }
    // Refilling from the store must not count as a gain for the second slot. The earlier lock is
    // put back rather than cleared, since a caller may have set it.
    const bool lock = SecondaryActiveItem.Lock;
    SecondaryActiveItem.Lock = true;
    SetActiveCharge(player, fresh);
    SecondaryActiveItem.Lock = lock;
    BatteryCharge = 0;
    ActiveUsedFlag = false;
}

void PlayerActiveItems::SwapActiveItems(PlayerView& player)
{
    ActiveItemDesc& secondary = SecondaryActiveItem;
    if (secondary.Lock || secondary.Item == 0)
        return;
    player.ResetItemState();
    ActiveItemTimer = 0;
    const int32_t current = ActiveItems[0];
    TemporaryEffects& effects = player.GetEffects();
    // The outgoing item's running effect ends with the swap, except for two items that keep
    // theirs. This has to use the id read before the slots change places.
    if (effects.HasCollectibleEffect(current) && current != ActiveRefKeepEffectA && current != ActiveRefKeepEffectB)
        effects.RemoveCollectibleEffect(current);
    std::swap(ActiveItems[0], secondary.Item);
    std::swap(ActiveCharge, secondary.Charge);
    std::swap(BatteryCharge, secondary.BatteryCharge);
    secondary.Lock = false;
    ItemHoldCooldown = 0;
    StopChargeSounds();
}

void PlayerActiveItems::StopChargeSounds()
{
    Run::StopSound(ActiveSoundBattery);
    Run::StopSound(ActiveSoundChargeStep);
}

void PlayerActiveItems::ChargeForClearedRoom(PlayerView& player)
{
    const int32_t id = ActiveItems[0];
    // Returning here also keeps the second slot from gaining, because sharing happens inside
    // SetActiveCharge.
    if (id == ActiveRefNoChargeA || id == ActiveRefNoChargeB)
        return;
    int32_t charge = ActiveCharge + 1;
    const RoomGrid* grid = ActiveRoom().CurrentGrid();
    const int32_t shape = grid != nullptr ? grid->GetShape() : 1;
    if (shape >= ActiveItemShapeLargeFirst && shape <= ActiveItemShapeLargeLast &&
        ActiveRoom().RoomType() != ActiveRoomTypeNoDoubleClear)
        ++charge;
    // The trinket test comes first, so its generator advances only while the trinket is held. One
    // roll in twenty adds 1, or 2 with a multiplier above one.
    if (player.GetInventory().HasTrinket(ActiveTrinketClearLuck) && player.GetTrinketRNG(ActiveTrinketClearLuck).Next() % 20 == 0)
        charge += player.GetInventory().GetTrinketMultiplier() > 1 ? 2 : 1;
    // Closes a gap of exactly one: with a maximum of 6, a charge of 4 rises to 5 for the room and
    // then to 6.
    if (id != 0 && player.GetInventory().HasTrinket(ActiveTrinketNearlyFull) && charge == MaxChargesOf(player, id) - 1)
    {
        ++charge;
        PlayChargeSound(ActiveSoundBattery);
    }
    SetActiveCharge(player, charge);
}

// Writes the split directly, without sound, sharing or statistics: 9 on an item with a maximum of
// 6 gives 6 and 3 stored. If both slots hold the id, only the main one changes.
bool PlayerActiveItems::SetItemCharge(const PlayerView& player, int32_t id, int32_t charge)
{
    const ItemConfig* items = player.Items();
    const ItemConfig::Item* item = items != nullptr ? items->GetCollectible(id) : nullptr;
    if (item == nullptr)
        return false;
    const int32_t main = std::min(charge, item->MaxCharges);
    const int32_t battery = std::max(charge - item->MaxCharges, 0);
    if (ActiveItems[0] == id)
    {
        ActiveCharge = main;
        BatteryCharge = battery;
        return true;
    }
    if (SecondaryActiveItem.Item == id)
    {
        SecondaryActiveItem.Charge = main;
        SecondaryActiveItem.BatteryCharge = battery;
        return true;
    }
    return false;
}
