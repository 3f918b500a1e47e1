#include "entity/PickupNeeds.h"

#include "core/ids/PickupIds.h"

namespace {

// Enough keys and bombs that a richer player is better served by something else.
constexpr int32_t kComfortableStock = 5;
constexpr int32_t kCoinsForTrinket = 4;
constexpr int32_t kWealthyCoins = 14;
// Half hearts of containers and soul hearts beyond which a wealthy player wants no more.
constexpr int32_t kHealthyHalves = 11;
constexpr int32_t kFewSoulHearts = 4;

struct Pickup
{
    int32_t Variant;
    int32_t SubType;
};

// The pickup the needs call for, or the drop itself when a wealthy, healthy player lacks nothing.
Pickup NeededPickup(const PickupNeeds& needs, const Pickup& drop)
{
    // Down to its last red heart with containers to refill, a player needs a heart first.
    if (needs.Hearts <= 1 && needs.HeartContainers >= 2)
        return {PickupHeart, HeartFull};
    if (needs.EffectiveMaxHearts == 0 && needs.SoulHearts < kFewSoulHearts)
        return {PickupHeart, HeartSoul};
    if (needs.Keys == 0)
        return {PickupKey, 0};
    if (needs.Bombs == 0)
        return {PickupBomb, 0};
    if (needs.Hearts < needs.EffectiveMaxHearts)
        return {PickupHeart, HeartFull};
    if (needs.Coins > kCoinsForTrinket && needs.Bombs >= kComfortableStock && needs.Keys >= kComfortableStock &&
        !needs.TrinketInRoom && !needs.RefusesTrinket)
        return {PickupTrinket, 0};
    if (needs.Coins > kWealthyCoins)
    {
        if (needs.Keys < kComfortableStock)
            return {PickupKey, 0};
        if (needs.Bombs < kComfortableStock)
            return {PickupBomb, 0};
        if (needs.EffectiveMaxHearts + needs.SoulHearts > kHealthyHalves)
            return drop;
        return {PickupHeart, HeartSoul};
    }
    return {PickupCoin, 0};
}

} // namespace

void ChooseNeededPickup(const PickupNeeds& needs, int32_t& variant, int32_t& subtype)
{
    const Pickup chosen = NeededPickup(needs, Pickup{variant, subtype});
    if (chosen.Variant == variant)
        return;
    variant = chosen.Variant;
    subtype = chosen.SubType;
}
