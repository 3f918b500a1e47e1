/*
 * Decides whether a collectible counts as held, including what trinkets and the room lend.
 * HasCollectible tries the lenders first, then the owner's active items, then the copies in
 * CollectibleNum. Its trinket test comes back here through GetMaxTrinkets to ask for the
 * second-slot items, so those ids must not be ones the lending checks handle, or the calls would
 * not end.
 */
#include "player/PlayerInventory.h"

#include "System/Log.h"
#include "core/Run.h"
#include "core/ids/CollectibleIds.h"
#include "core/ids/HoldingsIds.h"
#include "entity/RoomServices.h"
#include "player/PlayerActiveItems.h"
#include "player/PlayerView.h"
#include "player/TemporaryEffects.h"

bool PlayerInventory::HasCollectible(int32_t id) const
{
    if (id <= 0 || id >= kCollectibleCount)
        return false;
    if ((id == CollectibleFlickerA || id == CollectibleFlickerB) && HoldsTrinketPlainly(TrinketFlicker))
    {
        // Phases 0 and 1 of each 4 frames lend the two collectibles; HasTrinket uses phases 2 and
        // 3 for the two trinkets.
        const int32_t phase = CurrentStepFacts().FrameCount % 4;
        if ((id == CollectibleFlickerA && phase == 0) || (id == CollectibleFlickerB && phase == 1))
            return true;
    }
    if (id == CollectibleFlyFriend && RoomGrantsFlyFriend())
        return true;
    if (Owner != nullptr)
    {
        const PlayerActiveItems& actives = Owner->GetActives();
        if (actives.ActiveItems[0] == id || actives.SecondaryActiveItem.Item == id ||
            (actives.BorrowedActiveItem == id && Owner->GetEffects().HasCollectibleEffect(CollectibleBorrowedSlot)))
            return true;
    }
    return CollectibleNum[id] > 0;
}

bool PlayerInventory::RoomGrantsFlyFriend() const
{
    constexpr uint32_t kFlyFriendShift = 4;
    constexpr uint32_t kFlyFriendPercent = 15;
    const bool holds = HoldsTrinketPlainly(TrinketFlyFriend) ||
                       (HoldsTrinketPlainly(TrinketRoomImitator) && RoomImitatedTrinket() == TrinketFlyFriend);
    if (!holds)
        return false;
    const uint32_t seed = ActiveRoom().RoomDecorationSeed();
    if (seed == 0)
    {
        Log(LOG_ASSERT, "RNG Seed is zero!\n");
        return false;
    }
    // A fresh generator from the room's seed gives the same answer on each call while that seed
    // stands; remainders 0 to 14 pass.
    RNG rng;
    rng.SetSeed(seed, kFlyFriendShift);
    return rng.Next() % 100 < kFlyFriendPercent;
}
