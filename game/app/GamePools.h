/*
 * Declares the item pool answers that callers reach through PoolServices, so they need neither the
 * game's nor the manager's headers. The class has no fields, and one instance can therefore serve
 * one run after another.
 */
#pragma once

#include "entity/PoolServices.h"

// The PoolServices over the game and the manager of the moment; each answers neutrally while its
// global is unset.
class GamePools final : public PoolServices
{
public:
    int32_t TakeCollectibleFromPool(int32_t pool, uint32_t seed) override;
    bool RemoveTrinketFromPool(int32_t id) override;
    bool RemoveCollectibleFromPool(int32_t id) override;
    void AddPoolUpgrade(int32_t amount, int32_t poolType) override;
    int32_t LastItemPoolType() const override;
    int32_t DrawCard(uint32_t seed, bool playing, bool runes, bool onlyRunes) const override;
    int32_t DrawTrinket() override;
    int32_t DrawCollectibleFromPool(int32_t pool, uint32_t seed) override;
    // Blacklists its result for the room, so use DrawCollectibleFromList for a look without that
    // effect.
    int32_t TakeCollectibleFromList(const int32_t* ids, int32_t count, uint32_t seed, int32_t fallback) override;
    int32_t DrawCollectibleFromList(const int32_t* ids, int32_t count, uint32_t seed, int32_t fallback) override;
    int32_t PillEffectOfColour(int32_t colour) const override;
    void IdentifyPill(int32_t colour) override;
    void MarkCollectibleSeen(int32_t id) override;
    // Reads the lasting record, not the run's history; IsInItemHistory asks about the run.
    bool IsCollectibleSeen(int32_t collectible) const override;
    ItemHistory* RunItemHistory() override;
    // Undoes the room entries that TakeCollectibleFromList makes.
    void ResetRoomBlacklist() override;
    bool IsCollectibleTaken(int32_t id) override;
    int32_t PoolForRoom(int32_t roomType, uint32_t seed) override;
    bool IsInItemHistory(int32_t id) override;
};
