#pragma once

#include <cstdint>
#include <vector>

#include "Math/RNG.h"

class ItemConfig;
class PlayerView;

// What a player collected: collectibles, trinkets, the pill effects used and the forms under
// way, with one seeded generator per item of each kind.
class PlayerInventory
{
public:
    static constexpr int32_t kTrinketSlots = 2;
    static constexpr int32_t kCollectibleCount = 1024;
    static constexpr int32_t kPlayerFormCount = 15;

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

    // Whether one of the first usable slots holds the trinket.
    bool HasTrinketInSlots(int32_t trinket, int32_t usable) const;
    bool HasPermanentTrinket(int32_t trinket) const;
    void SetPermanentTrinket(int32_t trinket, bool held);
    // Empties the first usable slot holding the trinket, moving the later slots down; false
    // when none holds it.
    bool RemoveTrinketFromSlots(int32_t trinket, int32_t usable);
    // Empties a slot, moving the later slots down, and answers what it held.
    int32_t TakeTrinketSlot(int32_t slot);

    // The item rules that read the holdings alone (PlayerInventory_Rules.cpp).
    // Every copy of every collectible counted.
    int32_t CollectibleCount() const;
    // Whether a new trinket may take the first slot: a bound trinket keeps it, unless a second
    // slot is held or the trinket frees it.
    bool CanHoldTrinket(const PlayerView& player, int32_t id) const;
    // A trinket that cannot be dropped: always, in its challenge or on its daily date.
    static bool IsTrinketBound(int32_t id);
    // The achievements for sets of collectibles and trinkets held.
    void CheckCollectibleAchievements(const PlayerView& player) const;
    // Adds the collectible to the run's history; true when it was taken before.
    static bool RecordInHistory(int32_t id);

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
    int32_t PlayerFormCounters[kPlayerFormCount] = {};
    // While above 0 the trinket counts as held.
    int32_t Trinket24Timer = 0;
    int32_t Trinket19Timer = 0;

private:
    // Answered for a generator id outside its table, so that nothing outside is touched.
    RNG m_spareRng;
};
