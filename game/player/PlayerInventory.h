#pragma once

#include <cstdint>
#include <vector>

#include "Math/RNG.h"
#include "Math/Vector2.h"

class ItemConfig;
class PlayerView;

// What a player collected: collectibles, trinkets, the pill effects used and the forms under
// way, with one seeded generator per item of each kind. The rules over the collectibles and
// trinkets are here, read against the owner's active items, queue and effects; without an owner
// the inventory holds one trinket slot and its own copies only.
class PlayerInventory
{
public:
    explicit PlayerInventory(PlayerView* owner = nullptr) : Owner(owner) {}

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

    // The collectibles held (PlayerInventory_Collectibles.cpp): copies, the active slots, the
    // borrowed slot and what a held trinket or the room lends.
    bool HasCollectible(int32_t id) const;

    // The trinkets (PlayerInventory_Trinkets.cpp). Held: in a usable slot, queued above the
    // head, permanent, or lent by a date, a timer, or a trinket that stands in for others.
    bool HasTrinket(int32_t id) const;
    // Whether a trinket's effect is on for the key and fly rules: its slots, the queued item,
    // the permanent set, or the per-room imitation.
    bool CountsAsHoldingTrinket(int32_t id) const;
    // Usable trinket slots: two with either item that opens the second, else one.
    int32_t GetMaxTrinkets() const;
    // How many times stronger the held trinkets act: 2 with the boosting active item, else 1.
    int32_t GetTrinketMultiplier() const;
    // Takes the first free usable slot; the co-op babies take it too.
    void AddTrinket(int32_t id);
    // False when no usable slot held it.
    bool TryRemoveTrinket(int32_t id);
    // Drops the first trinket that is not bound (a forced drop takes the bound one too).
    void DropTrinket(const ZIRK::Math::Vector2& position, bool force);
    // The per-room trinket the imitating trinket stands in for; 0 in a room without a seed.
    static int32_t RoomImitatedTrinket();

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
    // The player holding this inventory.
    PlayerView* Owner = nullptr;

private:
    bool IsCoopBaby() const;
    // In a usable slot, queued above the head, or permanent.
    bool HoldsTrinketPlainly(int32_t id) const;
    bool RoomGrantsFlyFriend() const;
    // A trinket leaving its slot: its rules end and, unless it is permanent, its costume.
    void EndTrinket(int32_t id);
    void TriggerTrinketRemoved(int32_t id);
    // Answered for a generator id outside its table, so that nothing outside is touched.
    RNG m_spareRng;
};
