#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "items/ItemConfig.h"

class PlayerView;

// One item effect held without the item.
struct TemporaryEffect
{
    // Null when the catalogue has no record of that kind and id: the effect then counts but
    // brings no cache flags and never expires.
    const ItemConfig::Item* Item = nullptr;
    int32_t Count = 0;
    // Frames left; 0 or less never expires.
    int32_t Cooldown = 0;
    // The kind (ITEM_PASSIVE for every collectible, ITEM_TRINKET, ITEM_NULL) and id the entry
    // is known by, so that entries of items missing from the catalogue stay apart.
    int32_t Kind = ItemConfig::ITEM_NULL;
    int32_t ID = 0;
};

// The item effects a player has without holding the items: an active item's effect for the
// room, a borrowed collectible, a null item marking a state. Kept short and scanned linearly:
// the whole game asks it every frame, so nothing here allocates.
class TemporaryEffects
{
public:
    static constexpr size_t kCapacity = 64;

    explicit TemporaryEffects(PlayerView* owner = nullptr) : Owner(owner) {}
    // An assigned list stays with the player that owns this one.
    TemporaryEffects& operator=(const TemporaryEffects& other);
    TemporaryEffects(const TemporaryEffects&) = default;

    void AddEffect(const TemporaryEffect& effect, bool addCostume);
    void AddCollectibleEffect(int32_t id, bool addCostume = false);
    void AddTrinketEffect(int32_t id, bool addCostume = false);
    void AddNullEffect(int32_t id, bool addCostume = false);

    void RemoveEffect(const ItemConfig::Item* item);
    void RemoveCollectibleEffect(int32_t id);
    void RemoveTrinketEffect(int32_t id);
    void RemoveNullEffect(int32_t id);

    bool HasEffect(const ItemConfig::Item* item) const;
    bool HasCollectibleEffect(int32_t id) const { return Find(ItemConfig::ITEM_PASSIVE, id) != nullptr; }
    bool HasTrinketEffect(int32_t id) const { return Find(ItemConfig::ITEM_TRINKET, id) != nullptr; }
    bool HasNullEffect(int32_t id) const { return Find(ItemConfig::ITEM_NULL, id) != nullptr; }

    const TemporaryEffect* GetCollectibleEffect(int32_t id) const { return Find(ItemConfig::ITEM_PASSIVE, id); }
    const TemporaryEffect* GetTrinketEffect(int32_t id) const { return Find(ItemConfig::ITEM_TRINKET, id); }
    const TemporaryEffect* GetNullEffect(int32_t id) const { return Find(ItemConfig::ITEM_NULL, id); }
    int32_t GetCollectibleEffectNum(int32_t id) const { return CountOf(Find(ItemConfig::ITEM_PASSIVE, id)); }
    int32_t GetTrinketEffectNum(int32_t id) const { return CountOf(Find(ItemConfig::ITEM_TRINKET, id)); }
    int32_t GetNullEffectNum(int32_t id) const { return CountOf(Find(ItemConfig::ITEM_NULL, id)); }
    // The frames left of the collectible's effect; 0 without one.
    int32_t GetCollectibleEffectCooldown(int32_t id) const;

    void ClearEffects();
    // One logic frame of the countdowns.
    void Update();

    size_t GetEffectCount() const { return m_count; }
    const TemporaryEffect& GetEffect(size_t index) const { return m_effects[index]; }

    uint32_t PendingCacheFlags = 0;
    // Set by every change; the owner's update reads and clears it.
    bool Changed = false;
    PlayerView* Owner = nullptr;

private:
    const TemporaryEffect* Find(int32_t kind, int32_t id) const;
    TemporaryEffect* Find(int32_t kind, int32_t id);
    static int32_t CountOf(const TemporaryEffect* effect) { return effect != nullptr ? effect->Count : 0; }
    // The record of that kind and id from the owner's catalogue; the effect keeps the id even
    // without one.
    TemporaryEffect MakeEffect(int32_t kind, int32_t id) const;
    void RemoveOne(int32_t kind, int32_t id);
    void RemoveAt(size_t index);
    void NotifyRemoved(const TemporaryEffect& effect, int32_t count);

    std::array<TemporaryEffect, kCapacity> m_effects{};
    size_t m_count = 0;
};
