// What cards and active items do to the room's free and priced pickups.
#include "room/Room.h"

#include "Math/RNG.h"
#include "Math/Random.h"
#include "core/ids/EffectIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/PickupIds.h"
#include "core/ids/PocketCardIds.h"
#include "pickups/Entity_Pickup.h"

using ZIRK::Math::Vector2;

namespace {

// A converted collectible waits this long before it can be taken again.
constexpr int32_t kConvertedTimeout = 4;
// Bounds the array of candidates; priced pickups found after the first 64 have no chance of being
// chosen.
constexpr int32_t kMaxPricedPickups = 64;

// A price must be exactly zero to count as free, so a negative price counts as priced.
bool IsFreeAndChangeable(const Entity_Pickup& pickup)
{
    return !pickup.IsDead() && pickup.Variant != PickupCollectible && pickup.CanReroll() && pickup.Price == 0;
}

bool IsCopiedByRune(const Entity_Pickup& pickup)
{
    if (!pickup.CanReroll() || pickup.Variant == PickupCollectible || pickup.Variant == PickupTrinket)
        return false;
    // The copying rune does not copy a card of its own kind, so using one does not yield another.
    if (pickup.Variant == PickupCard && pickup.SubType == CardNumberCopyRune)
        return false;
    const bool chest = pickup.Variant == PickupChest || pickup.Variant == PickupBombChest ||
                       pickup.Variant == PickupLockedChest || pickup.Variant == PickupEternalChest;
    return !(chest && pickup.SubType == 0);
}

} // namespace

// Swaps each free, rerollable pickup that is not a collectible for a new one of the given variant
// on the same spot. The subtype is passed as 0 and the seed is fresh.
void Room::ReplaceFreePickups(int32_t variant, Entity* spawner)
{
    EntityList* list = GetEntities();
    if (list == nullptr)
        return;
    const auto& entities = list->GetRoomList();
    // What the loop spawns joins the list behind the entries it walks.
    const uint32_t count = entities.Count;
    for (uint32_t i = 0; i < count; ++i)
    {
        auto* pickup = Entity_Pickup::From(entities.Data[i]);
        if (pickup == nullptr || !IsFreeAndChangeable(*pickup))
            continue;
        const Vector2 position = pickup->Position;
        pickup->Remove();
        Spawn(EntPickup, variant, position, Vector2(), spawner, 0, Random());
    }
}

void Room::CopyFreePickups(Entity* spawner)
{
    EntityList* list = GetEntities();
    if (list == nullptr)
        return;
    const auto& entities = list->GetRoomList();
    // The count is fixed before the loop. Without it the copies, which join the list behind, would
    // be reached and copied in their turn.
    const uint32_t count = entities.Count;
    for (uint32_t i = 0; i < count; ++i)
    {
        auto* pickup = Entity_Pickup::From(entities.Data[i]);
        if (pickup == nullptr || !IsCopiedByRune(*pickup))
            continue;
        // The copy takes the original's subtype and seed as well as its variant, and is given a
        // free spot near the original instead of the same one.
        Spawn(EntPickup, pickup->Variant, FreePickupSpawnPosition(pickup->Position, 40.0f, false), Vector2(), spawner,
              pickup->SubType, pickup->InitSeed);
    }
}

// Clears negative prices as well as positive ones, since the test is for anything other than zero.
void Room::MakeRoomPickupsFree()
{
    if (EntityList* list = GetEntities())
        for (Entity* entity : list->GetRoomList())
            if (auto* pickup = Entity_Pickup::From(entity); pickup != nullptr && pickup->Price != 0)
                pickup->SetPrice(0);
}

// Gathers the live priced pickups first and then draws once, so those gathered share one roll.
// With none it returns false and leaves the generator where it was.
bool Room::MakeRandomPickupFree(RNG& rng)
{
    if (GetEntities() == nullptr)
        return false;
    Entity_Pickup* priced[kMaxPricedPickups];
    int32_t count = 0;
    for (Entity* entity : GetEntities()->GetRoomList())
        if (auto* pickup = Entity_Pickup::From(entity);
            pickup != nullptr && !pickup->IsDead() && pickup->Price != 0 && count < kMaxPricedPickups)
            priced[count++] = pickup;
    if (count == 0)
        return false;
    priced[rng.RandomInt(static_cast<uint32_t>(count))]->SetPrice(0);
    return true;
}

// Gives back two results. The return value counts the collectibles converted, which stay in the
// room, while places receives the positions of the other pickups, which are removed. The place
// count is set to zero first, so it is valid even without an entity list.
int32_t Room::ConvertFreePickups(Vector2* places, int32_t capacity, int32_t& placeCount)
{
    placeCount = 0;
    EntityList* list = GetEntities();
    if (list == nullptr)
        return 0;
    int32_t converted = 0;
    const auto& entities = list->GetRoomList();
    const uint32_t count = entities.Count;
    for (uint32_t i = 0; i < count; ++i)
    {
        auto* pickup = Entity_Pickup::From(entities.Data[i]);
        if (pickup == nullptr || pickup->IsDead() || pickup->Price != 0)
            continue;
        if (pickup->Variant == PickupCollectible)
        {
            // A collectible with subtype 0 is passed over, and so is one whose timeout is still
            // running, so a second call right after the first does not count it again.
            if (pickup->SubType == 0 || pickup->Timeout >= 1)
                continue;
            Spawn(EntEffect, EffectPoof, pickup->Position + Vector2(0.0f, 10.0f), Vector2(), nullptr, 0, Random());
            pickup->Timeout = kConvertedTimeout;
            ++converted;
        }
        else if (pickup->CanReroll())
        {
            // Once places is full the remaining pickups are still removed, but their positions are
            // not reported.
            if (placeCount < capacity)
                places[placeCount++] = pickup->Position;
            pickup->Remove();
        }
    }
    return converted;
}
