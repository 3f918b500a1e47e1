/*
 * Exercises how a player takes, holds, drops and loses trinkets inside a small world with its own
 * item list. Adding fills a usable slot and requests the statistics named by the trinket's cache
 * attribute; dropping or removing moves the second slot down and takes back pool bonuses. Holding
 * is a wider question than the slots: the queue, the permanent set, timers and imitating trinkets
 * can answer it too. Several tests write the slots directly to set up a state without going
 * through AddTrinket.
 */
#include <gtest/gtest.h>

#include "PlayerHoldingsWorld.h"
#include "core/ids/PickupIds.h"
#include "items/ItemPool.h"
#include "pickups/Entity_Pickup.h"

namespace {

// The cache attribute ties a trinket to a statistic: "range" on trinket 3 is what yields flag 0x8
// in the tests below. Item 139 opens the second slot.
constexpr const char* kPlayerTrinketsItems = R"(<items version="1" gfxroot="gfx/items/">
  <passive id="139" name="Second Pocket" />
  <trinket id="3" name="Bent Nail" cache="range" />
  <trinket id="7" name="Feather Charm" />
  <trinket id="9" name="Cycle Stand-in" />
  <trinket id="41" name="Key to the Bound" />
  <trinket id="53" name="Bound Charm" />
  <trinket id="64" name="Cycling Charm" />
  <trinket id="87" name="Healing Key" />
  <trinket id="12" name="Plain Charm" cache="luck" />
</items>)";

class PlayerTrinketsTest : public ::testing::Test
{
protected:
    RecordingPlayer& Player() { return m_world.Player(); }
    // Points at the player's own array, so it shows later changes without being fetched again.
    int32_t* Slots() { return Player().Inventory.Trinkets; }

    PlayerHoldingsWorld m_world{kPlayerTrinketsItems};
};

TEST_F(PlayerTrinketsTest, OneSlotHoldsOneTrinketUntilTheSecondPocketOpens)
{
    // Cleared so that the check below sees just the flags requested by AddTrinket.
    Player().EvaluatedFlags = 0;
    Player().Inventory.AddTrinket(3);
    EXPECT_EQ(Slots()[0], 3);
    EXPECT_TRUE(Player().Inventory.HasTrinket(3));
    EXPECT_EQ(Player().EvaluatedFlags, 0x8u);
    // With the one usable slot taken, the add is ignored: trinket 12 is neither stored nor swapped
    // in for trinket 3. The same call succeeds once item 139 raises the maximum to 2.
    Player().Inventory.AddTrinket(12);
    EXPECT_EQ(Slots()[1], 0) << "one usable slot: nothing stored";
    EXPECT_FALSE(Player().Inventory.HasTrinket(12));
    EXPECT_EQ(Player().Inventory.GetMaxTrinkets(), 1);
    Player().AddCollectible(139, 0, true);
    EXPECT_EQ(Player().Inventory.GetMaxTrinkets(), 2);
    Player().Inventory.AddTrinket(12);
    EXPECT_EQ(Slots()[1], 12);
}

TEST_F(PlayerTrinketsTest, RemovingMovesTheSecondSlotDown)
{
    Player().AddCollectible(139, 0, true);
    Player().Inventory.AddTrinket(3);
    Player().Inventory.AddTrinket(12);
    // Slot 0 must not stay empty while slot 1 is filled, so trinket 12 moves down. A second
    // removal of the same trinket reports false.
    EXPECT_TRUE(Player().Inventory.TryRemoveTrinket(3));
    EXPECT_EQ(Slots()[0], 12);
    EXPECT_EQ(Slots()[1], 0);
    EXPECT_FALSE(Player().Inventory.TryRemoveTrinket(3));
}

TEST_F(PlayerTrinketsTest, DroppingSpawnsThePickupAndSkipsTheBoundTrinket)
{
    Player().AddCollectible(139, 0, true);
    Player().Inventory.AddTrinket(3);
    Player().Inventory.AddTrinket(12);
    const size_t before = m_world.Count(EntPickup, PickupTrinket);
    Player().EvaluatedFlags = 0;
    Player().Inventory.DropTrinket(Player().Position, false);
    EXPECT_EQ(Slots()[0], 12) << "slot 0 dropped, slot 1 moved down";
    EXPECT_EQ(m_world.Count(EntPickup, PickupTrinket) - before, 1u);
    // Exactly the range flag: trinket 12 merely changed slot, so its luck is not evaluated again.
    EXPECT_EQ(Player().EvaluatedFlags, 0x8u);

    // Trinket 53 is bound, and the second argument of DropTrinket decides whether that is
    // overridden.
    Player().Inventory.Trinkets[0] = 53;
    Player().Inventory.Trinkets[1] = 0;
    Player().Inventory.DropTrinket(Player().Position, false);
    EXPECT_EQ(Slots()[0], 53) << "a bound trinket stays";
    Player().Inventory.DropTrinket(Player().Position, true);
    EXPECT_EQ(Slots()[0], 0) << "unless forced";
}

// The dropper walks over what it dropped for four frames without taking it back.
TEST_F(PlayerTrinketsTest, ADroppedTrinketIsNotTakenBackForFourFrames)
{
    Player().Inventory.AddTrinket(3);
    Player().Inventory.DropTrinket(Player().Position, false);
    const auto dropped = m_world.List().QueryType(EntPickup, PickupTrinket, 3, false, false);
    // These two assertions end the test early, so the pickup is never read through a null pointer.
    ASSERT_EQ(dropped.Count, 1u);
    const auto* pickup = dynamic_cast<const Entity_Pickup*>(dropped.Get(0));
    ASSERT_NE(pickup, nullptr);
    EXPECT_EQ(pickup->Wait, 4);
}

// The feather charm raises the shop's and the library's share of the book while it is held,
// once, whoever else mirrors it.
TEST_F(PlayerTrinketsTest, TheFeatherCharmRaisesTwoPoolsShareWhileHeld)
{
    const ItemPool& pools = m_world.GetFloor().GetItemPool();
    auto share = [&pools](int32_t pool) { return pools.GetPool(pool)->BibleUpgrade; };
    auto baby = m_world.MakePlayer(PlayerCoopBaby, 5);
    // The player list gets a raw pointer while this test keeps ownership. The baby must therefore
    // be taken off the list at the end, because it is destroyed before the world is.
    m_world.Players().AddPlayer(baby.get());
    Player().Inventory.AddTrinket(7);
    EXPECT_EQ(baby->Inventory.Trinkets[0], 7) << "the baby mirrors it";
    // Two players now hold the trinket, but the share is 5 and not 10: the mirrored copy adds
    // nothing. Pool 0 checks that other pools stay untouched.
    EXPECT_EQ(share(1), 5);
    EXPECT_EQ(share(6), 5);
    EXPECT_EQ(share(0), 0);
    Player().Inventory.DropTrinket(Player().Position, false);
    EXPECT_EQ(share(1), 0) << "dropping takes it back";
    Player().Inventory.AddTrinket(7);
    // Removal is a separate path from dropping and must take the bonus back as well.
    EXPECT_TRUE(Player().Inventory.TryRemoveTrinket(7));
    EXPECT_EQ(share(1), 0);
    EXPECT_EQ(share(6), 0);
    m_world.Players().RemovePlayer(baby.get());
}

TEST_F(PlayerTrinketsTest, ACoopBabyDropsWithoutSpawning)
{
    auto baby = m_world.MakePlayer(PlayerCoopBaby, 0);
    baby->Inventory.Trinkets[0] = 3;
    const size_t before = m_world.Count(EntPickup, PickupTrinket);
    // The slot is emptied as for any player, but no pickup appears in the world.
    baby->Inventory.DropTrinket(baby->Position, false);
    EXPECT_EQ(baby->Inventory.Trinkets[0], 0);
    EXPECT_EQ(m_world.Count(EntPickup, PickupTrinket), before);
}

TEST_F(PlayerTrinketsTest, HoldingATrinketCountsItsSlotsQueueAndPermanentSet)
{
    EXPECT_FALSE(Player().Inventory.HasTrinket(12));
    Player().QueueItem(m_world.Items().GetTrinket(12), 0, false);
    EXPECT_TRUE(Player().Inventory.HasTrinket(12));
    // Emptying the queue leaves the permanent set as the sole source for the next check; that set
    // is cleared in turn before the timer is tried.
    Player().QueuedItem = Entity_Player::QueueItemData();
    Player().Inventory.SetPermanentTrinket(12, true);
    EXPECT_TRUE(Player().Inventory.HasTrinket(12));
    Player().Inventory.SetPermanentTrinket(12, false);
    Player().Inventory.Trinket24Timer = 5;
    EXPECT_TRUE(Player().Inventory.HasTrinket(24));
}

TEST_F(PlayerTrinketsTest, TheCyclingTrinketStandsInForOneTrinketPerNinetyFrames)
{
    Player().Inventory.Trinkets[0] = 64;
    struct Case
    {
        int32_t Frame;
        int32_t Imitated;
    };
    // The trinket steps through eight others, picked by frame / 90 modulo 8. Frame 89 is still on
    // the first, 630 / 90 = 7 is the last, and 720 / 90 = 8 wraps round to the first again.
    const Case cases[] = {{0, 9}, {89, 9}, {90, 11}, {180, 65}, {630, 66}, {720, 9}, {809, 9}};
    for (const Case& c : cases)
    {
        m_world.GetFloor().SetFrameCount(c.Frame);
        EXPECT_TRUE(Player().Inventory.HasTrinket(c.Imitated)) << c.Frame;
    }
    m_world.GetFloor().SetFrameCount(90);
    EXPECT_FALSE(Player().Inventory.HasTrinket(9));
    // Trinket 21 imitates another one, 48 at frame 2, while still counting as itself.
    Player().Inventory.Trinkets[0] = 21;
    m_world.GetFloor().SetFrameCount(2);
    EXPECT_TRUE(Player().Inventory.HasTrinket(48));
    EXPECT_TRUE(Player().Inventory.HasTrinket(21));
    Player().Inventory.Trinkets[0] = 0;
    Player().Inventory.Trinket19Timer = 1;
    EXPECT_FALSE(Player().Inventory.HasTrinket(21)) << "it counts only by its own slot, queue or set";
}

TEST_F(PlayerTrinketsTest, TakingFromTheFloorRespectsTheBoundTrinket)
{
    EXPECT_TRUE(Player().Inventory.CanHoldTrinket(Player(), 3));
    // With a bound trinket in the one slot nothing could be swapped out, so trinket 3 is refused;
    // 41 is the exception that is let in.
    Player().Inventory.Trinkets[0] = 53;
    EXPECT_FALSE(Player().Inventory.CanHoldTrinket(Player(), 3));
    EXPECT_TRUE(Player().Inventory.CanHoldTrinket(Player(), 41));
    Player().AddCollectible(139, 0, true);
    EXPECT_TRUE(Player().Inventory.CanHoldTrinket(Player(), 3)) << "the second slot lets any trinket in";
}

TEST_F(PlayerTrinketsTest, TheHealingKeyHealsAsAKeyIsSpent)
{
    // Four heart units of room and a single key make the outcome plain: TryUseKey spends that key,
    // and the trinket heals one unit as it does.
    Player().Health.Clear();
    Player().Health.MaxHearts = 4;
    Player().Pocket.Clear();
    Player().AddKeys(1);
    Player().Inventory.AddTrinket(87);
    EXPECT_TRUE(Player().TryUseKey());
    EXPECT_EQ(Player().Health.Hearts, 1);
}

} // namespace
