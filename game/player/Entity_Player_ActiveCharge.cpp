/*
 * Keeps the charge of the main active item, its reserve in BatteryCharge, and the matching pair of
 * the secondary item. A full recharge, a cleared room and the leftover after a use all go through
 * SetActiveCharge, which takes the wanted total, clamps it, sends surplus to the reserve and
 * passes the gain on to the secondary item. FullCharge and DischargeActiveItem set the secondary
 * item's Lock around that call to keep it out; the same Lock makes SwapActiveItems refuse.
 */
#include <algorithm>

#include "Math/Random.h"
#include "core/Run.h"
#include "core/ids/ActiveItemIds.h"
#include "core/ids/EntityTypeIds.h"
#include "entity/RoomServices.h"
#include "items/ItemConfig.h"
#include "player/ActiveItemEffects.h"
#include "player/Entity_Player.h"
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

// Yields 0 for an empty slot, a missing config or an unknown id, so callers can read 0 as nothing
// to charge.
int32_t Entity_Player::MaxChargesOf(int32_t id) const
{
    const ItemConfig* items = Items();
    const ItemConfig::Item* item = items != nullptr && id > 0 ? items->GetCollectible(id) : nullptr;
    return item != nullptr ? item->MaxCharges : 0;
}

bool Entity_Player::HasTimedItem() const
{
    return PlayerActiveItems::IsTimedItem(Actives.ActiveItems[0]);
}

// With ActiveRefBattery held, a full main charge is not enough: a maximum of 6 with charge 6 and
// reserve 2 still gives true.
bool Entity_Player::NeedsCharge() const
{
    const int32_t max = MaxChargesOf(Actives.ActiveItems[0]);
    if (Actives.ActiveItems[0] == 0 || max <= 0)
        return false;
    return Actives.ActiveCharge < max || (HasCollectible(ActiveRefBattery) && Actives.BatteryCharge < max);
}

void Entity_Player::SetActiveCharge(int32_t charge)
{
    PlayerActiveItems& actives = Actives;
    const int32_t old = actives.ActiveCharge;
    if (actives.ActiveItems[0] != 0)
    {
        const int32_t max = MaxChargesOf(actives.ActiveItems[0]);
        const int32_t fresh = std::min(charge, max);
        if (fresh > old)
        {
            actives.ChargeFlash = PlayerActiveItems::kChargeFlashUpdates;
            if (!HasTimedItem())
                PlayChargeSound(charge < max ? ActiveSoundChargeStep : ActiveSoundChargeFull);
        }
        actives.ActiveCharge = fresh;
        // ActiveCharge already holds the clamped value here, so the difference is pure surplus.
        // With a maximum of 6, a request for 8 stores 6 and leaves 2 for the reserve.
        const int32_t over = std::max(0, std::min(max, charge - actives.ActiveCharge));
        if (HasCollectible(ActiveRefBattery) && over > 0)
        {
            actives.ChargeFlash = PlayerActiveItems::kChargeFlashUpdates;
            PlayChargeSound(ActiveSoundBattery);
            actives.BatteryCharge = std::min(max, actives.BatteryCharge + over);
            if (Entity* spark = ActiveRoom().Spawn(EntEffect, ActiveEffectBatterySpark, Position, Vector2(), this, 0,
                                                   Random()))
            {
                spark->PositionOffset = kBatterySparkOffset;
                spark->DepthOffset = 1.0f;
            }
        }
    }
    if (actives.ActiveCharge != old &&
        (HasTrinket(ActiveTrinketChargeStatsB) || HasTrinket(ActiveTrinketChargeStatsA)))
    {
        Stats.CacheFlags |= kChargeTrinketCacheFlags;
        EvaluateItems();
    }
    ActiveItemDesc& secondary = actives.SecondaryActiveItem;
    // The gain is measured from the unclamped request, so a full main item still feeds the
    // secondary one: at 6 of 6, a request for 7 passes on 1.
    const int32_t gain = charge - old;
    if (secondary.Item != 0 && !secondary.Lock && gain > 0)
    {
        const int32_t max = MaxChargesOf(secondary.Item);
        secondary.Charge += gain;
        if (secondary.Charge > max)
        {
            const int32_t cut = secondary.Charge - max;
            secondary.Charge = max;
            if (HasCollectible(ActiveRefBattery))
                secondary.BatteryCharge = std::min(max, secondary.BatteryCharge + cut);
        }
    }
    actives.RefreshRequested = true;
}

bool Entity_Player::FullCharge()
{
    ActiveItemDesc& secondary = Actives.SecondaryActiveItem;
    // Locked so that the totals requested below do not count as a gain for the secondary item;
    // each return path must release it.
    secondary.Lock = true;
    const int32_t id = Actives.ActiveItems[0];
    const ItemConfig* items = Items();
    if (id > 0 && items != nullptr && items->GetCollectible(id) != nullptr)
    {
        const int32_t max = MaxChargesOf(id);
        const bool quarter = id == ActiveRefQuarterCharge;
        if (Actives.ActiveCharge < max)
        {
            SetActiveCharge(quarter ? std::min(max, Actives.ActiveCharge + max / 4) : max);
            secondary.Lock = false;
            return true;
        }
        if (HasCollectible(ActiveRefBattery) && Actives.BatteryCharge < max)
        {
            // The main charge is full here, so the reserve's share is asked for on top of max:
            // with a maximum of 12, the quarter item requests 15 and adds 3, others request 24.
            SetActiveCharge(quarter ? max + max / 4 : 2 * max);
            secondary.Lock = false;
            return true;
        }
    }
    secondary.Lock = false;
    return false;
}

void Entity_Player::DischargeActiveItem()
{
    PlayerActiveItems& actives = Actives;
    if (actives.ActiveItems[0] == 0)
        return;
    const int32_t max = MaxChargesOf(actives.ActiveItems[0]);
    int32_t fresh = actives.BatteryCharge;
    // With a maximum of 6, a reserve of 2 restarts the item at 3, while a reserve of 5 fails this
    // test and is carried over as 5.
    if (HasCollectible(ActiveRefSlowCharger) && actives.BatteryCharge + 1 < max)
    {
        fresh = actives.BatteryCharge + 1;
        if (HasTimedItem())
            fresh = std::max(fresh, max / 2);
        PlayChargeSound(ActiveSoundBattery);
        ActiveRoom().Spawn(EntEffect, ActiveEffectBatterySpark, Position, Vector2(), this, 0, Random());
    }
    const bool lock = actives.SecondaryActiveItem.Lock;
    actives.SecondaryActiveItem.Lock = true;
    SetActiveCharge(fresh);
    actives.SecondaryActiveItem.Lock = lock;
    // The reserve has just become the main charge, so keeping it as well would count it twice.
    actives.BatteryCharge = 0;
    actives.ActiveUsedFlag = false;
}

void Entity_Player::SwapActiveItems()
{
    PlayerActiveItems& actives = Actives;
    ActiveItemDesc& secondary = actives.SecondaryActiveItem;
    if (secondary.Lock || secondary.Item == 0)
        return;
    ResetItemState();
    actives.ActiveItemTimer = 0;
    const int32_t current = actives.ActiveItems[0];
    if (GetEffects().HasCollectibleEffect(current) && current != ActiveRefKeepEffectA && current != ActiveRefKeepEffectB)
        GetEffects().RemoveCollectibleEffect(current);
    std::swap(actives.ActiveItems[0], secondary.Item);
    std::swap(actives.ActiveCharge, secondary.Charge);
    std::swap(actives.BatteryCharge, secondary.BatteryCharge);
    secondary.Lock = false;
    ItemHoldCooldown = 0;
    StopChargeSounds();
}

void Entity_Player::StopChargeSounds()
{
    Run::StopSound(ActiveSoundBattery);
    Run::StopSound(ActiveSoundChargeStep);
}

// An empty main slot does not end the call, since SetActiveCharge can still pass the gain to the
// secondary item.
void Entity_Player::ChargeActiveForClearedRoom()
{
    const int32_t id = Actives.ActiveItems[0];
    if (id == ActiveRefNoChargeA || id == ActiveRefNoChargeB)
        return;
    int32_t charge = Actives.ActiveCharge + 1;
    const RoomGrid* grid = ActiveRoom().CurrentGrid();
    const int32_t shape = grid != nullptr ? grid->GetShape() : 1;
    if (shape >= ActiveItemShapeLargeFirst && shape <= ActiveItemShapeLargeLast &&
        ActiveRoom().RoomType() != ActiveRoomTypeNoDoubleClear)
        ++charge;
    if (HasTrinket(ActiveTrinketClearLuck) && GetTrinketRNG(ActiveTrinketClearLuck).Next() % 20 == 0)
        charge += GetTrinketMultiplier() > 1 ? 2 : 1;
    // One short of full is rounded up: with a maximum of 6, charge 4 becomes 5 for an ordinary
    // clear and then 6. Totals at or above the maximum do not match.
    if (id != 0 && HasTrinket(ActiveTrinketNearlyFull) && charge == MaxChargesOf(id) - 1)
    {
        ++charge;
        PlayChargeSound(ActiveSoundBattery);
    }
    SetActiveCharge(charge);
}
