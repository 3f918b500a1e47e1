/*
 * Checks the trinket and collectible bookkeeping of a bare PlayerInventory, with no player or
 * floor behind it. The trinket tests start from HoldingBoth, which fills two slots, and then
 * change the collectible counts, permanent marks or timer that decide whether a trinket counts as
 * held. The last test covers the range of collectible ids.
 */
#include <gtest/gtest.h>

#include "core/ids/HoldingsIds.h"
#include "player/PlayerInventory.h"

namespace {

constexpr int32_t kFirst = 5;
constexpr int32_t kSecond = 7;
// A trinket whose permanent mark goes with its slot, and one whose mark stays.
constexpr int32_t kSlotBoundPermanent = 13;
constexpr int32_t kLastingPermanent = 14;

PlayerInventory HoldingBoth()
{
    PlayerInventory inventory;
    inventory.Trinkets[0] = kFirst;
    inventory.Trinkets[1] = kSecond;
    // The 64 entries cover the ids 5, 7, 13 and 14 named above, so marks can be set for them.
    inventory.PermanentTrinkets.assign(64, false);
    return inventory;
}

TEST(PlayerInventoryTrinketsTest, TheSecondSlotCountsOnlyWithAnItemThatOpensIt)
{
    for (const int32_t opener : {0, static_cast<int32_t>(CollectibleSecondTrinketA),
                                 static_cast<int32_t>(CollectibleSecondTrinketB)})
    {
        PlayerInventory inventory = HoldingBoth();
        // For opener 0 this counts an id that opens nothing, so the first pass is the closed case.
        inventory.CollectibleNum[opener] = 1;
        const bool open = opener != 0;
        EXPECT_EQ(inventory.GetMaxTrinkets(), open ? 2 : 1) << opener;
        EXPECT_TRUE(inventory.HasTrinket(kFirst)) << opener;
        EXPECT_EQ(inventory.HasTrinket(kSecond), open) << opener;
        // The removal changes the slots, which is why each pass builds its own inventory.
        EXPECT_EQ(inventory.TryRemoveTrinket(kSecond), open) << opener;
    }
}

TEST(PlayerInventoryTrinketsTest, RemovingMovesTheLaterSlotDownOnce)
{
    PlayerInventory inventory = HoldingBoth();
    inventory.CollectibleNum[CollectibleSecondTrinketA] = 1;
    EXPECT_TRUE(inventory.TryRemoveTrinket(kFirst));
    EXPECT_EQ(inventory.Trinkets[0], kSecond);
    EXPECT_EQ(inventory.Trinkets[1], 0);
    // The slots went from {5, 7} to {7, 0}, so 5 is no longer there to remove.
    EXPECT_FALSE(inventory.TryRemoveTrinket(kFirst));
    EXPECT_FALSE(inventory.TryRemoveTrinket(0)) << "an empty slot is not a trinket";
}

TEST(PlayerInventoryTrinketsTest, PermanentMarksAndTimersHoldWithoutASlot)
{
    PlayerInventory inventory = HoldingBoth();
    inventory.SetPermanentTrinket(kSlotBoundPermanent, true);
    inventory.SetPermanentTrinket(kLastingPermanent, true);
    EXPECT_TRUE(inventory.HasTrinket(kSlotBoundPermanent));
    EXPECT_FALSE(inventory.TryRemoveTrinket(kSlotBoundPermanent)) << "no slot held it";
    EXPECT_FALSE(inventory.HasTrinket(kSlotBoundPermanent)) << "its mark goes with the slot";
    // The result tells whether a slot held the trinket, not whether a mark changed: both removals
    // return false, yet mark 13 is gone and mark 14 stays.
    EXPECT_FALSE(inventory.TryRemoveTrinket(kLastingPermanent));
    EXPECT_TRUE(inventory.HasTrinket(kLastingPermanent));

    EXPECT_FALSE(inventory.HasTrinket(TrinketTimedA));
    inventory.Trinket24Timer = 1;
    EXPECT_TRUE(inventory.HasTrinket(TrinketTimedA));
}

TEST(PlayerInventoryTrinketsTest, CollectiblesOutsideTheTableAreNeverHeld)
{
    PlayerInventory inventory;
    inventory.CollectibleNum[0] = 1;
    inventory.CollectibleNum[PlayerInventory::kCollectibleCount - 1] = 1;
    EXPECT_FALSE(inventory.HasCollectible(0));
    EXPECT_TRUE(inventory.HasCollectible(PlayerInventory::kCollectibleCount - 1));
    // Valid ids run from 1 to kCollectibleCount - 1; id 0 is refused above even with a count of 1.
    EXPECT_FALSE(inventory.HasCollectible(PlayerInventory::kCollectibleCount));
    EXPECT_FALSE(inventory.HasCollectible(-1));
    EXPECT_EQ(inventory.GetTrinketMultiplier(), 1) << "no active item without an owner";
}

} // namespace
