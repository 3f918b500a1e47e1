#pragma once

#include <cstdint>

#include "room/RoomShopRestock.h"
#include "roomgrid/RoomGrid.h"

class Entity_Player;
class RoomPartHost;

// What the room sells: the shop's level, the table of wares with their prices and sale, and
// the bought wares that come back. The wares' kinds and the table's draws live in the room's
// descriptor, so they outlast the visit.
class RoomShop
{
public:
    explicit RoomShop(RoomPartHost& room);
    RoomShop(const RoomShop&) = delete;
    RoomShop& operator=(const RoomShop&) = delete;

    // 1 to 5: what a shop sells and how its walls vary.
    int32_t GetShopLevel() const { return m_shopLevel; }
    // The level from the unlocked shop upgrades, or in the wave modes from the stage.
    void UpdateShopLevel();

    // The price of a ware of the pickup variant and subtype here for the first player.
    int32_t GetShopItemPrice(int32_t variant, int32_t subtype) const;
    // Hands out the next ware of the table: its variant, subtype and price; the answer is the
    // ware's slot.
    int32_t GetNextShopItem(int32_t& variant, int32_t& subtype, int32_t& price, uint32_t seed);
    // The ware a slot's kind gives for the seed; a kind outside the table leaves both as passed.
    void GetShopItemKind(int32_t slot, int32_t& variant, int32_t& subtype, uint32_t seed) const;
    // The slot on sale; -1 for none or without a descriptor.
    int32_t GetSaleSlot() const;
    void InitShopItems();
    // Shuffles the slots' kinds; the pool's collectibles may keep their slots, and the sale
    // may be chosen again.
    void ShopReshuffle(bool keepCollectibleSlots, bool reselectSale);
    // Replaces every ware of the room.
    void ShopRestockFull();
    // The kind of a wave-mode shop's slot for a random value.
    static int32_t GetWaveShopItemKind(uint32_t value);

    // Queues a bought ware to come back in its cell in 30 frames.
    void QueueShopRestock(int32_t gridIndex, int32_t slot);
    // The shop slot of the ware to restock next; -1 when none waits.
    int32_t GetShopRestockSlot() const;
    // Brings the queued wares back now; only shops restock.
    void ShopRestockPartial();
    int32_t GetShopRestockTimer() const { return m_shopRestockTimer; }
    // One frame of the restock wait; the queue comes back when it runs out.
    void UpdateShopRestock();
    // Brings back at once what still waits, as the room is left.
    void FinishPendingRestock();
    // Nothing queued, as in a room just built.
    void ForgetRestocks();

private:
    int32_t GetDealPrice(int32_t collectible, const Entity_Player* player) const;
    void RestockWareAt(int32_t index, int32_t subtype, uint32_t draw);

    RoomPartHost& m_room;
    // Kept from the room before where the wave modes set no level.
    int32_t m_shopLevel = 1;
    int32_t m_shopRestockTimer = -1;
    RoomShopRestock m_shopRestocks[RoomGrid::kMaxGridSize] = {};
    int32_t m_shopRestockCount = 0;
};
