#pragma once

#include <cstdint>

#include "entity/Entity.h"

// A pickup: something a player collects or buys.
class Entity_Pickup : public Entity
{
public:
    bool HandleCollision(Entity* other, bool first) override;
    uint32_t GetCollisionGroups() const override;
    bool LeavesBloodSplat() const override { return false; }
    // Empty containers and collectibles on their way out are not kept.
    bool IsSavedWithRoom(bool roomClear) const override;
    bool WriteSavedFields(SavedEntity& record) override;
    void RestoreSavedFields(const SavedEntity& record, const ZIRK::Math::Vector2& roomTopLeft,
                            const ZIRK::Math::Vector2& roomSize) override;

    // Non-zero for a shop item.
    int32_t Price = 0;
    // Frames until it disappears; negative for never.
    int32_t Timeout = -1;
    int32_t Charge = 0;
    // The shop slot it was stocked from; -1 outside shops.
    int32_t ShopItemId = -1;
    bool Touched = false;
    // One of a choice of collectibles: taking one removes the others.
    bool TheresOptionsPickup = false;
    // The shop keeps its price in step with the player's items.
    bool AutoUpdatePrice = true;
    // A locked chest's count of openings still to come; it is kept while above 0 though empty.
    int32_t ChestCounter = 0;
};
