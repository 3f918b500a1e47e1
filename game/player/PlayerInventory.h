#pragma once

#include <cstdint>
#include <vector>

#include "Math/RNG.h"

class ItemConfig;

// What a player collected: collectibles, trinkets, the pocket slots for cards and pills, the
// pill effects used and the forms under way, with one seeded generator per item of each kind.
class PlayerInventory
{
public:
    static constexpr int32_t kTrinketSlots = 2;
    static constexpr int32_t kCollectibleCount = 1024;
    static constexpr int32_t kPlayerFormCount = 15;
    static constexpr int32_t kPocketSlots = 2;

    struct PocketItem
    {
        int32_t Id = 0;
        bool IsCard = true;
    };

    // One generator per configured collectible, trinket, pill effect and card, each seeded
    // from its kind's seed maker, which draws its seed from seedRng.
    void BuildGenerators(const ItemConfig* config, RNG& seedRng);
    // Empties the inventory; the per-trinket and per-pill tables take the configured sizes.
    void Clear(const ItemConfig* config);

    // Per-item generators; an id outside the table logs and answers a spare generator.
    RNG& GetCollectibleRNG(int32_t id);
    RNG& GetTrinketRNG(int32_t id);
    RNG& GetPillRNG(int32_t id);
    RNG& GetCardRNG(int32_t id);
    // The pocket record of a slot; a slot outside the pocket logs and answers an empty one.
    PocketItem GetPocketItem(int32_t slot) const;

    // Whether one of the first usable slots holds the trinket.
    bool HasTrinketInSlots(int32_t trinket, int32_t usable) const;
    bool HasPermanentTrinket(int32_t trinket) const;
    void SetPermanentTrinket(int32_t trinket, bool held);
    // Empties the first usable slot holding the trinket, moving the later slots down; false
    // when none holds it.
    bool RemoveTrinketFromSlots(int32_t trinket, int32_t usable);
    // Empties a slot, moving the later slots down, and answers what it held.
    int32_t TakeTrinketSlot(int32_t slot);

    int32_t Trinkets[kTrinketSlots] = {};
    // Per trinket id: its effect counts as held.
    std::vector<bool> PermanentTrinkets;
    // Per collectible id: positive while the player counts as carrying it.
    int32_t CollectibleNum[kCollectibleCount] = {};
    // Per pill effect: how often it was used.
    std::vector<int32_t> PillEffectUses;
    // The colour of the last pill used; 0 before the first.
    int32_t LastPillColor = 0;
    std::vector<RNG> CollectibleRNGs;
    std::vector<RNG> TrinketRNGs;
    std::vector<RNG> PillRNGs;
    std::vector<RNG> CardRNGs;
    // A card number or pill colour per slot; 0 is empty.
    PocketItem PocketItems[kPocketSlots];
    int32_t PlayerFormCounters[kPlayerFormCount] = {};
    // While above 0 the trinket counts as held.
    int32_t Trinket24Timer = 0;
    int32_t Trinket19Timer = 0;

private:
    // Answered for a generator id outside its table, so that nothing outside is touched.
    RNG m_spareRng;
};
