#pragma once

#include <cstdint>

class PlayerView;

// The active items a player holds, their charges and the state of a use in progress, with the
// charging, swapping and use.
class PlayerActiveItems
{
public:
    static constexpr int32_t kActiveSlots = 3;
    // HUD updates the charge bar blinks full after a gain.
    static constexpr int32_t kChargeFlashUpdates = 8;

    struct ActiveItemDesc
    {
        int32_t Item = 0;
        int32_t Charge = 0;
        // Charge stored beyond a full charge.
        int32_t BatteryCharge = 0;
        // While set, a gain of the first slot is not shared with this one.
        bool Lock = false;
    };

    // No active item, no charge and no use in progress.
    void Clear();
    // The collectible in a slot; 0 for an empty slot or one outside the slots.
    int32_t GetActiveItem(int32_t slot) const;
    // Items whose charge counts frames, one per logic frame, instead of cleared rooms.
    static bool IsTimedItem(int32_t id);
    bool HasTimedItem() const;
    // The MaxCharges of a collectible in the player's item tables; 0 without a record.
    static int32_t MaxChargesOf(const PlayerView& player, int32_t id);

    // Charge, swap and use (PlayerActiveItems_Charge.cpp, _Use.cpp). The player's holdings
    // decide the battery and the trinkets that follow the charge.
    bool NeedsCharge(const PlayerView& player) const;
    // Fills the main slot's charge; what goes past the maximum fills the battery.
    void SetActiveCharge(PlayerView& player, int32_t charge);
    bool FullCharge(PlayerView& player);
    void DischargeActiveItem(PlayerView& player);
    void SwapActiveItems(PlayerView& player);
    // The battery and charge-step sounds end when another item takes the slot.
    static void StopChargeSounds();
    // The charge one cleared room gives.
    void ChargeForClearedRoom(PlayerView& player);
    // The charge beyond the item's maximum goes to the battery; false when neither active
    // slot holds the item.
    bool SetItemCharge(const PlayerView& player, int32_t id, int32_t charge);
    // The effect of an active collectible, whoever asks for it.
    void UseActiveItem(PlayerView& player, int32_t id, bool showAnimation, bool keepActiveItem, bool allowNonMain,
                       bool addCostume);

    int32_t ActiveItems[kActiveSlots] = {};
    int32_t ActiveCharge = 0;
    // Frames of the slow recharge of one-charge items.
    int32_t ActiveSubCharge = 0;
    // The collectible whose use waits, held up; 0 for none.
    int32_t ItemState = 0;
    // The waiting use's timer; -1 while a dash runs.
    int32_t ActiveItemTimer = 0;
    // Kills counted towards the next half heart of the healing item.
    int32_t HealingKills = 0;
    // Kills counted towards the next charge of the charging item.
    int32_t ChargingKills = 0;
    // Charge stored beyond a full charge.
    int32_t BatteryCharge = 0;
    ActiveItemDesc SecondaryActiveItem;
    // Set by every completed use, cleared when the item changes.
    bool ActiveUsedFlag = false;
    // A collectible that counts as held while the borrowing item is held; cleared on leaving
    // the room.
    int32_t BorrowedActiveItem = 0;
    // Frames left in which no new collectible can be added, after an active item was taken.
    int32_t ItemHoldCooldown = 0;
    // Requests to the HUD: updates left of the full-bar blink, and a redraw of the item.
    int32_t ChargeFlash = 0;
    bool RefreshRequested = false;

private:
    // A gain of the main slot also charges the second slot unless it is locked.
    void ShareGainWithSecondary(const PlayerView& player, int32_t gain);
};
