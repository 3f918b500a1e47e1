#pragma once

#include <cstdint>
#include <vector>

#include "Math/Vector2.h"
#include "entity/StoredPickup.h"

class Entity;
class RNG;

// What active items change of the room's pickups (rerolls, copies, free wares, storing them
// away) and the room's shop. Part of the room's services (entity/RoomServices.h); every answer
// here is the neutral one given while no room runs.
class RoomPickupServices
{
public:
    virtual ~RoomPickupServices() = default;

    // Every collectible on offer that may change is drawn again, prices kept; options already
    // leaving stay as they are.
    virtual void RerollRoomPedestals() {}
    // A shop shuffles its wares and prices them again; the room's other pickups that may change
    // are drawn again, the player's trinkets weighing in.
    virtual void RerollRoomPickups(Entity*) {}
    // Every pickup that may change gets a copy beside it; pedestals of the item and empty ones aside.
    virtual void DuplicateRoomPickups(Entity*, int32_t) {}
    // One of the room's plain pickups, drawn from rng, gets a copy.
    virtual void CopyRandomRoomPickup(RNG&) {}
    // On rng's coin toss every pickup that may change is copied, or all of them go for one coin.
    virtual void GambleRoomPickups(Entity*, RNG&) {}
    // The free collectibles on offer are taken in: their ids go to ids (at most capacity), the
    // count is returned.
    virtual int32_t AbsorbRoomPedestals(int32_t*, int32_t) { return 0; }
    // The room's free pickups that may change are taken into store; stored ones come back.
    virtual void StoreRoomPickups(std::vector<StoredPickup>&) {}
    virtual void ReleaseStoredPickups(const std::vector<StoredPickup>&, Entity*) {}
    // The room's free pickups that may change become pickups of the variant, from the spawner.
    virtual void ReplaceFreePickups(int32_t, Entity*) {}
    // Every pickup that may change gets a copy beside it, chests without content, collectibles,
    // trinkets and the copying rune itself aside.
    virtual void CopyFreePickups(Entity*) {}
    // Every priced pickup of the room becomes free.
    virtual void MakeRoomPickupsFree() {}
    // One priced pickup of the room, drawn from rng, becomes free; false when none has a price.
    virtual bool MakeRandomPickupFree(RNG&) { return false; }
    // The free collectibles on offer shake and are counted in the answer; the other free
    // pickups that may change go, their places written to places (at most capacity, the count
    // to placeCount).
    virtual int32_t ConvertFreePickups(ZIRK::Math::Vector2*, int32_t, int32_t&) { return 0; }
    // The collectible the room's pool gives for the seed; 0 without a room.
    virtual int32_t SeededCollectible(uint32_t) { return 0; }

    // The shop: a ware's price here for the first player (0 without a room), the slot on sale
    // (-1 none), the next ware of the room's table with its price (the answer is its slot; nothing
    // is filled without a table), the ware a given slot sells, and every ware replaced.
    virtual int32_t RoomShopItemPrice(int32_t, int32_t) const { return 0; }
    virtual int32_t RoomShopSaleSlot() const { return -1; }
    virtual int32_t PickRoomShopItem(int32_t&, int32_t&, int32_t&, uint32_t) { return -1; }
    virtual void PickRoomShopItemAt(int32_t, int32_t&, int32_t&, uint32_t) {}
    virtual void RestockRoomShop() {}
    virtual void QueueRoomShopRestock(int32_t, int32_t) {}
    // The room's bargain: its shop restocks for the rest of the visit.
    virtual void SetRoomCard() {}
};
