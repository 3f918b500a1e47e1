/*
 * Manages the inventory's storage: a seeded generator per item, the trinket slots and the
 * permanent marks. BuildGenerators fills four tables indexed by item id, and the getters fall back
 * on m_spareRng for ids outside them. Clear sizes the permanent and pill tables, so no mark can be
 * set until it has run; it leaves the generators alone. Trinket slots stay packed from the front,
 * with 0 for an empty one, because TakeTrinketSlot closes the gap it makes.
 */
#include "player/PlayerInventory.h"

#include <algorithm>

#include "System/Log.h"
#include "items/ItemConfig.h"

namespace {

// Shift-table rows of the kinds' seed makers, in the order collectibles, trinkets, pills,
// cards, and of the per-item generators.
constexpr uint32_t kKindShifts[] = {6, 7, 8, 9};
constexpr uint32_t kItemShift = 35;

template <typename Table>
size_t TableSize(const ItemConfig* config, const Table& (ItemConfig::*table)() const)
{
    return config != nullptr ? (config->*table)().size() : 0;
}

// Negative ids are caught before the cast to size_t. The result refers into the vector, so it must
// not be kept across a BuildGenerators call.
RNG& GeneratorOf(std::vector<RNG>& generators, int32_t id, RNG& spare, const char* message)
{
    if (id < 0 || static_cast<size_t>(id) >= generators.size())
    {
        Log(LOG_ASSERT, "%s", message);
        return spare;
    }
    return generators[static_cast<size_t>(id)];
}

} // namespace

void PlayerInventory::BuildGenerators(const ItemConfig* config, RNG& seedRng)
{
    // This list, counts and kKindShifts are read with the same index, so their order must match.
    std::vector<RNG>* generators[] = {&CollectibleRNGs, &TrinketRNGs, &PillRNGs, &CardRNGs};
    const size_t counts[] = {TableSize(config, &ItemConfig::GetCollectibles), TableSize(config, &ItemConfig::GetTrinkets),
                             TableSize(config, &ItemConfig::GetPillEffects), TableSize(config, &ItemConfig::GetCards)};
    for (size_t kind = 0; kind < std::size(generators); ++kind)
    {
        RNG kindRng;
        // Each kind draws exactly one seed from seedRng, so a longer collectible table does not
        // change the seeds of the trinkets after it.
        kindRng.SetSeed(seedRng.Next(), kKindShifts[kind]);
        // A second Init starts the tables over rather than keeping the last run's generators.
        generators[kind]->clear();
        generators[kind]->reserve(counts[kind]);
        for (size_t i = 0; i < counts[kind]; ++i)
        {
            RNG item;
            item.SetSeed(kindRng.Next(), kItemShift);
            generators[kind]->push_back(item);
        }
    }
}

void PlayerInventory::Clear(const ItemConfig* config)
{
    std::fill(std::begin(Trinkets), std::end(Trinkets), 0);
    PermanentTrinkets.assign(TableSize(config, &ItemConfig::GetTrinkets), false);
    std::fill(std::begin(CollectibleNum), std::end(CollectibleNum), 0);
    PillEffectUses.assign(TableSize(config, &ItemConfig::GetPillEffects), 0);
    LastPillColor = 0;
    std::fill(std::begin(PlayerFormCounters), std::end(PlayerFormCounters), 0);
    Trinket24Timer = Trinket19Timer = 0;
}

RNG& PlayerInventory::GetCollectibleRNG(int32_t id)
{
    return GeneratorOf(CollectibleRNGs, id, m_spareRng, "Collectible ID out of bounds!\n");
}

RNG& PlayerInventory::GetTrinketRNG(int32_t id)
{
    return GeneratorOf(TrinketRNGs, id, m_spareRng, "Trinket ID out of bounds!\n");
}

RNG& PlayerInventory::GetPillRNG(int32_t id)
{
    return GeneratorOf(PillRNGs, id, m_spareRng, "Pill ID out of bounds!\n");
}

RNG& PlayerInventory::GetCardRNG(int32_t id)
{
    return GeneratorOf(CardRNGs, id, m_spareRng, "Card ID out of bounds!\n");
}

bool PlayerInventory::HasTrinketInSlots(int32_t trinket, int32_t usable) const
{
    const int32_t slots = std::clamp(usable, 0, kTrinketSlots);
    // An empty slot holds 0, which must not match. With slots {5, 7} and usable 1, trinket 7 is
    // not found.
    return trinket > 0 && std::find(Trinkets, Trinkets + slots, trinket) != Trinkets + slots;
}

bool PlayerInventory::HasPermanentTrinket(int32_t trinket) const
{
    return trinket >= 0 && static_cast<size_t>(trinket) < PermanentTrinkets.size() &&
           PermanentTrinkets[static_cast<size_t>(trinket)];
}

void PlayerInventory::SetPermanentTrinket(int32_t trinket, bool held)
{
    if (trinket >= 0 && static_cast<size_t>(trinket) < PermanentTrinkets.size())
        PermanentTrinkets[static_cast<size_t>(trinket)] = held;
}

bool PlayerInventory::RemoveTrinketFromSlots(int32_t trinket, int32_t usable)
{
    const int32_t slots = std::clamp(usable, 0, kTrinketSlots);
    // Only the first copy goes; a second copy of the same id moves down and stays.
    for (int32_t slot = 0; slot < slots; ++slot)
        if (Trinkets[slot] == trinket && trinket != 0)
        {
            TakeTrinketSlot(slot);
            return true;
        }
    return false;
}

int32_t PlayerInventory::TakeTrinketSlot(int32_t slot)
{
    if (slot < 0 || slot >= kTrinketSlots)
        return 0;
    const int32_t held = Trinkets[slot];
    // Taking slot 0 of {5, 7} leaves {7, 0} and answers 5. The move ignores how many slots are
    // usable, so a trinket in an unusable second slot comes into use.
    for (int32_t later = slot + 1; later < kTrinketSlots; ++later)
        Trinkets[later - 1] = Trinkets[later];
    Trinkets[kTrinketSlots - 1] = 0;
    return held;
}
