#pragma once

#include "items/PoolServices.h"

class ItemPool;

// The PoolServices over the item pools and history of the run of the moment. The program names
// them through the lookups it gives, since the run changes under a pools object that lives as
// long as the program; every answer is the neutral one while a lookup is missing or names none.
// The save slot's collection stands above this floor, so marking and reading it are the
// program's callbacks, called at once so the mark lands where it did in the step.
class RunPools final : public PoolServices
{
public:
    struct Links
    {
        ItemPool* (*Pool)() = nullptr;
        ItemHistory* (*History)() = nullptr;
        void (*MarkSeen)(int32_t id) = nullptr;
        bool (*IsSeen)(int32_t id) = nullptr;
    };

    explicit RunPools(const Links& links) : m_links(links) {}

    int32_t TakeCollectibleFromPool(int32_t pool, uint32_t seed) override;
    bool RemoveTrinketFromPool(int32_t id) override;
    bool RemoveCollectibleFromPool(int32_t id) override;
    void AddPoolUpgrade(int32_t amount, int32_t poolType) override;
    int32_t LastItemPoolType() const override;
    int32_t DrawCard(uint32_t seed, bool playing, bool runes, bool onlyRunes) const override;
    int32_t DrawTrinket() override;
    int32_t DrawCollectibleFromPool(int32_t pool, uint32_t seed) override;
    int32_t TakeCollectibleFromList(const int32_t* ids, int32_t count, uint32_t seed, int32_t fallback) override;
    int32_t DrawCollectibleFromList(const int32_t* ids, int32_t count, uint32_t seed, int32_t fallback) override;
    int32_t PillEffectOfColour(int32_t colour) const override;
    void IdentifyPill(int32_t colour) override;
    void MarkCollectibleSeen(int32_t id) override;
    bool IsCollectibleSeen(int32_t collectible) const override;
    ItemHistory* RunItemHistory() override;
    void ResetRoomBlacklist() override;
    bool IsCollectibleTaken(int32_t id) override;
    int32_t PoolForRoom(int32_t roomType, uint32_t seed) override;
    bool IsInItemHistory(int32_t id) override;

private:
    ItemPool* Pool() const { return m_links.Pool != nullptr ? m_links.Pool() : nullptr; }
    ItemHistory* History() const { return m_links.History != nullptr ? m_links.History() : nullptr; }

    Links m_links;
};
