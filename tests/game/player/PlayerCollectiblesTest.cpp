/*
 * Checks how a player gains, holds and loses items: counts, granted supplies, the active slot, the
 * item queue, forms, co-op babies and the run's item history. AddCollectible takes an id, a charge
 * and whether this is the first pickup; QueueItem holds an item back until FlushQueueItem, a
 * further queue or an item state hands it over. RecordingPlayer gathers the stat flags that were
 * evaluated, so tests clear them before the step they examine. Starting supplies are cleared
 * wherever exact totals are compared.
 */
#include <gtest/gtest.h>

#include "CapturedLog.h"
#include "InstalledServices.h"
#include "PlayerHoldingsWorld.h"
#include "core/ids/PickupIds.h"
#include "items/PoolServices.h"
#include "entity/RunStateServices.h"
#include "items/ItemHistory.h"

namespace {

// The attributes supply the numbers asserted below; item 16, for instance, grants 2 keys, 5 coins
// and 3 bombs. Collectibles and trinkets are numbered separately, so passive 12 and trinket 12 are
// different items.
constexpr const char* kPlayerCollectiblesItems = R"(<items version="1" gfxroot="gfx/items/">
  <passive id="5" name="Plain Charm" cache="luck" />
  <passive id="16" name="Full Pockets" cache="range" keys="2" coins="5" bombs="3" maxhearts="2" hearts="2" soulhearts="2" />
  <active id="45" name="Mending Cup" maxcharges="4" bombs="1" />
  <active id="33" name="Old Book" maxcharges="6" discharged="true" />
  <passive id="534" name="Second Hand" />
  <passive id="10" name="Pretty Fly" />
  <passive id="12" name="Growth" />
  <passive id="133" name="Form Part A" cache="speed" />
  <passive id="134" name="Form Part B" />
  <passive id="145" name="Form Part C" />
  <passive id="187" name="Form Part D" />
  <passive id="141" name="Coin Burst" />
  <passive id="9" name="Fly Friend" />
  <trinket id="3" name="Bent Nail" />
  <trinket id="12" name="Plain Charm" />
</items>)";

// The daily date on which the queue hands out another item than the one taken; the trinket
// pool's draw is fixed.
class SwappingDateWorld final : public RunStateServices, public PoolServices
{
public:
    SwappingDateWorld() {}
    // The two members below are constructed from this object's own address, so a copy would hold
    // registrations that still refer to the original. Copying is therefore ruled out.
    SwappingDateWorld(const SwappingDateWorld&) = delete;
    SwappingDateWorld& operator=(const SwappingDateWorld&) = delete;

    int32_t DailySpecialDate() const override { return 7; }
    int32_t DrawTrinket() override { return 12; }

private:
    // These last as long as the object does, so the special date and the fixed trinket draw hold
    // only inside the scope that declares it.
    InstalledServices<RunStateServices> m_runState{*this, RunState()};
    InstalledServices<PoolServices> m_pools{*this, Pools()};
};

class PlayerCollectiblesTest : public ::testing::Test
{
protected:
    RecordingPlayer& Player() { return m_world.Player(); }
    const ItemHistory& History() { return m_world.GetFloor().GetItemHistory(); }

    PlayerHoldingsWorld m_world{kPlayerCollectiblesItems};
};

TEST_F(PlayerCollectiblesTest, AddingCountsRecordsGrantsAndEvaluates)
{
    // Health and pockets are emptied and set to 2 containers and 2 hearts, so the item's 2 of each
    // must give exactly 4 and its keys, coins and bombs match the table.
    Player().Health.Clear();
    Player().Health.MaxHearts = Player().Health.Hearts = 2;
    Player().Pocket.Clear();
    Player().EvaluatedFlags = 0;
    Player().AddCollectible(16, 0, true);
    EXPECT_EQ(Player().GetCollectibleNum(16), 1);
    EXPECT_TRUE(Player().Inventory.HasCollectible(16));
    EXPECT_EQ(Player().GetNumKeys(), 2);
    EXPECT_EQ(Player().GetNumCoins(), 5);
    EXPECT_EQ(Player().GetNumBombs(), 3);
    EXPECT_EQ(Player().Health.MaxHearts, 4);
    EXPECT_EQ(Player().Health.Hearts, 4);
    EXPECT_EQ(Player().Health.SoulHearts, 2);
    // Masked to one bit, since adding an item may cause other stats to be evaluated as well.
    EXPECT_EQ(Player().EvaluatedFlags & 0x8u, 0x8u) << "the item's range flag is evaluated";
    ASSERT_EQ(History().GetEntries().size(), 1u);
    EXPECT_EQ(History().GetEntries()[0].ItemID, 16);
    EXPECT_EQ(History().GetEntries()[0].LevelStage, m_world.GetFloor().GetLevel().GetStage());

    Player().AddCollectible(5, 0, true);
    Player().AddCollectible(16, 0, true);
    // Three pickups of two ids leave two records. The count of 16 still rises to 2, so the history
    // cannot be used to count copies.
    ASSERT_EQ(History().GetEntries().size(), 2u) << "one record per id";
    EXPECT_EQ(History().GetEntries()[0].ItemID, 5);
    EXPECT_EQ(History().GetEntries()[1].ItemID, 16) << "taken again, it moves to the end";
    EXPECT_EQ(Player().GetCollectibleNum(16), 2);
    // Counts copies, not ids: two of item 16 and one of item 5.
    EXPECT_EQ(Player().Inventory.CollectibleCount(), 3);
}

TEST_F(PlayerCollectiblesTest, ActiveItemsTakeTheSlotAndGrantOnlyOnTheFirstPickup)
{
    Player().Pocket.Clear();
    // Not a first pickup, so the bomb listed for item 45 is withheld, though the item still takes
    // the slot with its charge of 4.
    Player().AddCollectible(45, 4, false);
    EXPECT_EQ(Player().GetNumBombs(), 0) << "a second pickup grants nothing";
    EXPECT_EQ(Player().GetActiveItem(), 45);
    EXPECT_EQ(Player().Actives.ActiveCharge, 4);
    EXPECT_EQ(Player().Actives.ItemHoldCooldown, 30);
    EXPECT_EQ(Player().Inventory.CollectibleNum[45], 1);
    Player().AddCollectible(33, 6, true);
    // A charge of 6 was passed in, but the discharged attribute overrides it.
    EXPECT_EQ(Player().Actives.ActiveCharge, 0) << "a discharged item starts empty";
    EXPECT_EQ(Player().GetActiveItem(), 33);
    EXPECT_EQ(Player().Inventory.CollectibleNum[45], 0) << "the replaced active item's count goes";
    EXPECT_FALSE(Player().Inventory.HasCollectible(45));
    EXPECT_TRUE(Player().Inventory.HasCollectible(33));
    EXPECT_EQ(Player().GetCollectibleNum(33), 1) << "active items count by their slot only";
    Player().AddCollectible(45, 2, true);
    // The single bomb comes from this first pickup; the earlier one gave nothing, so the total is
    // 1.
    EXPECT_EQ(Player().GetNumBombs(), 1);
}

TEST_F(PlayerCollectiblesTest, TheSecondHandKeepsTheOldActiveItemAndDropsItWhenLost)
{
    Player().AddCollectible(534, 0, true);
    Player().AddCollectible(45, 3, true);
    // With item 534 held, the active item being replaced moves to the second slot with its charge
    // of 3 instead of losing its count.
    Player().AddCollectible(33, 0, false);
    EXPECT_EQ(Player().GetActiveItem(), 33);
    EXPECT_EQ(Player().Actives.SecondaryActiveItem.Item, 45);
    EXPECT_EQ(Player().Actives.SecondaryActiveItem.Charge, 3);
    EXPECT_TRUE(Player().Inventory.HasCollectible(45));
    // Taken before the removal so that only the newly dropped item is measured, whatever the room
    // already holds.
    const size_t before = m_world.Count(EntPickup, PickupCollectible);
    Player().RemoveCollectible(534);
    EXPECT_EQ(Player().Actives.SecondaryActiveItem.Item, 0);
    EXPECT_EQ(m_world.Count(EntPickup, PickupCollectible) - before, 1u);
}

TEST_F(PlayerCollectiblesTest, RemovingUndoesTheCountAndEmptiesTheActiveSlot)
{
    Player().AddCollectible(5, 0, true);
    Player().AddCollectible(5, 0, true);
    Player().AddCollectible(45, 4, true);
    Player().EvaluatedFlags = 0;
    Player().RemoveCollectible(5);
    EXPECT_EQ(Player().GetCollectibleNum(5), 1);
    // Compared exactly: removing one copy of item 5 evaluates luck, its only cache flag, and
    // nothing else.
    EXPECT_EQ(Player().EvaluatedFlags, 0x400u);
    Player().RemoveCollectible(45);
    EXPECT_EQ(Player().GetActiveItem(), 0);
    EXPECT_FALSE(Player().Inventory.HasCollectible(45));
    // Neither 0, the value of an empty slot, nor an id far beyond the table may change anything,
    // as the unchanged count below confirms.
    Player().RemoveCollectible(0);
    Player().RemoveCollectible(5000);
    EXPECT_EQ(Player().GetCollectibleNum(5), 1);
}

TEST_F(PlayerCollectiblesTest, UnknownIdsAreRefusedWithAWarning)
{
    CapturedLog log;
    Player().AddCollectible(300, 0, true);
    EXPECT_TRUE(log.Contains("[warn] no config for collectible 300.\n"));
    EXPECT_EQ(Player().Inventory.CollectibleCount(), 0);
    // Lookups with a negative id or one beyond the table answer no or zero, so callers need not
    // check the range first.
    EXPECT_FALSE(Player().Inventory.HasCollectible(-3));
    EXPECT_EQ(Player().GetCollectibleNum(4000), 0);
}

TEST_F(PlayerCollectiblesTest, TheQueueHoldsOneItemUntilFlushed)
{
    CapturedLog log;
    EXPECT_FALSE(Player().FlushQueueItem());
    // Flushing an empty queue reports false and writes no log line, so a line in the log means an
    // item was handed over.
    EXPECT_FALSE(log.Contains("item queue flush"));
    Player().Pocket.Clear();
    // The last argument marks the item as already touched. It is passed on when the queue is
    // flushed and suppresses the first pickup gifts.
    Player().QueueItem(m_world.Items().GetCollectible(45), 2, true);
    EXPECT_FALSE(Player().Inventory.HasCollectible(45));
    Player().QueueItem(m_world.Items().GetCollectible(16), 0, false);
    EXPECT_EQ(Player().GetActiveItem(), 45) << "a new queue flushes the old one";
    EXPECT_EQ(Player().GetNumBombs(), 0) << "a touched item is not a first pickup";
    EXPECT_TRUE(Player().FlushQueueItem());
    EXPECT_TRUE(log.Contains("item queue flush\n"));
    // All 3 bombs come from item 16, which was queued untouched; item 45 would have added a fourth
    // had it counted as a first pickup.
    EXPECT_EQ(Player().GetNumBombs(), 3);
    EXPECT_EQ(Player().QueuedItem.Item, nullptr);
    Player().QueueItem(m_world.Items().GetCollectible(5), 0, false);
    Player().SetItemState(33);
    EXPECT_TRUE(Player().Inventory.HasCollectible(5)) << "an item state flushes the queue first";
    EXPECT_EQ(Player().Actives.ItemState, 33);
}

TEST_F(PlayerCollectiblesTest, ThirdDistinctItemOfAFormGrantsItOnce)
{
    CapturedLog log;
    Player().AddCollectible(133, 0, true);
    Player().AddCollectible(133, 0, true);
    Player().AddCollectible(134, 0, true);
    // 133 twice and 134 once make 2, not 3, so the form is still out of reach.
    EXPECT_EQ(Player().Inventory.PlayerFormCounters[0], 2) << "a repeated id counts once";
    EXPECT_FALSE(Player().HasPlayerForm(0));
    // Cleared just before the deciding item, so the flags checked afterwards come from that pickup
    // and the form it completes.
    Player().EvaluatedFlags = 0;
    Player().AddCollectible(145, 0, true);
    EXPECT_EQ(Player().Inventory.PlayerFormCounters[0], 3);
    EXPECT_TRUE(Player().HasPlayerForm(0));
    EXPECT_EQ(Player().EvaluatedFlags & 0xA0u, 0xA0u) << "the form's reward flags";
    Player().AddCollectible(187, 0, true);
    // The counter goes on past the threshold of 3, but the form is neither granted nor announced
    // again.
    EXPECT_EQ(Player().Inventory.PlayerFormCounters[0], 4);
    const std::string text = log.Text();
    const std::string announce = "Transform_Form0";
    const size_t first = text.find(announce);
    ASSERT_NE(first, std::string::npos);
    // Searches again from one character after the first match, so any second announcement in the
    // captured log is found.
    EXPECT_EQ(text.find(announce, first + 1), std::string::npos) << "announced once";
}

TEST_F(PlayerCollectiblesTest, SomeItemsCountTwiceOrRaiseTheirFormAtEveryPickup)
{
    Player().AddCollectible(10, 0, true);
    // A single pickup gives two copies, yet it raises the form counter by only 1.
    EXPECT_EQ(Player().GetCollectibleNum(10), 2);
    EXPECT_EQ(Player().Inventory.PlayerFormCounters[1], 1);
    Player().AddCollectible(12, 0, true);
    Player().AddCollectible(12, 0, true);
    EXPECT_EQ(Player().Inventory.PlayerFormCounters[13], 2) << "growth counts at every pickup";
    EXPECT_EQ(Player().Inventory.PlayerFormCounters[2], 1) << "but towards its other form once";
    // Both pickups enlarge the sprite and the factors multiply: 1.25 * 1.25 = 1.5625.
    EXPECT_FLOAT_EQ(Player().GetPlayerSpriteScale().X, 1.25f * 1.25f);
}

TEST_F(PlayerCollectiblesTest, PickupRulesSpawnTheirPickupsNearThePlayer)
{
    const size_t before = m_world.Count(EntPickup, PickupCoin);
    Player().AddCollectible(141, 0, true);
    // The difference is compared, so coins already in the room do not count towards the 7.
    EXPECT_EQ(m_world.Count(EntPickup, PickupCoin) - before, 7u);
}

TEST_F(PlayerCollectiblesTest, ACoopBabyMirrorsTheItemWithoutItsGifts)
{
    auto baby = m_world.MakePlayer(PlayerCoopBaby, 0);
    // Only players on the list receive mirrored items, so the baby has to be added before the
    // first pickup.
    m_world.Players().AddPlayer(baby.get());
    baby->Pocket.Clear();
    Player().AddCollectible(16, 0, true);
    Player().AddCollectible(133, 0, true);
    EXPECT_EQ(baby->GetCollectibleNum(16), 1);
    EXPECT_EQ(baby->GetNumKeys(), 0);
    // Item 133 is mirrored too, but it raises only the main player's form counter.
    EXPECT_EQ(baby->Inventory.PlayerFormCounters[0], 0);
    EXPECT_EQ(History().GetEntries().size(), 2u) << "only the first player writes the history";
    Player().RemoveCollectible(16);
    EXPECT_EQ(baby->GetCollectibleNum(16), 0);
    // The baby is destroyed when this test returns, before the fixture's world. The list is
    // emptied and given back its usual player so that no pointer to the baby remains.
    m_world.Players().RemoveAllPlayers();
    m_world.Players().AddPlayer(&Player());
}

TEST_F(PlayerCollectiblesTest, TheFlickeringTrinketLendsTwoItemsOnAlternateFrames)
{
    // Written straight into the slot, so no pickup rule runs and only the holding of the trinket
    // is tested.
    Player().Inventory.Trinkets[0] = 21;
    struct Case
    {
        int32_t Frame;
        bool First;
        bool Second;
    };
    // Four frames in a row: 327 is held on 8, 328 on 9, and neither on 10 or 11.
    for (const Case& c : {Case{8, true, false}, Case{9, false, true}, Case{10, false, false}, Case{11, false, false}})
    {
        // Only the frame number changes between the checks and the player is not updated, so the
        // answer has to be worked out at the moment of asking.
        m_world.GetFloor().SetFrameCount(c.Frame);
        EXPECT_EQ(Player().Inventory.HasCollectible(327), c.First) << c.Frame;
        EXPECT_EQ(Player().Inventory.HasCollectible(328), c.Second) << c.Frame;
    }
}

TEST_F(PlayerCollectiblesTest, OnTheSwappingDateTheQueueHandsOutAnotherItem)
{
    {
        // The inner scope limits the special date; once the object is gone, the trinket queued
        // after the block is handed over as taken.
        SwappingDateWorld dated;
        Player().QueueItem(m_world.Items().GetTrinket(3), 0, false);
        EXPECT_TRUE(Player().FlushQueueItem());
        EXPECT_EQ(Player().Inventory.Trinkets[0], 12) << "the pool's trinket instead";
        Player().QueueItem(m_world.Items().GetCollectible(5), 0, false);
        EXPECT_TRUE(Player().FlushQueueItem());
        // The flush succeeds, but the player does not end up with the queued id.
        EXPECT_EQ(Player().GetCollectibleNum(5), 0) << "the room's seeded pick instead";
    }
    // Empties the trinket slot first, so that the next trinket lands in slot 0, where it is looked
    // for.
    EXPECT_TRUE(Player().Inventory.TryRemoveTrinket(12));
    Player().QueueItem(m_world.Items().GetTrinket(3), 0, false);
    EXPECT_TRUE(Player().FlushQueueItem());
    EXPECT_EQ(Player().Inventory.Trinkets[0], 3) << "any other day the trinket taken";
}

} // namespace
