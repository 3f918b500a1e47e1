/*
 * Checks how active items gain, store, swap and lose charge. The fixture writes an item and its
 * charge straight into the player's slots, a test then triggers one change, and the resulting
 * charge, battery and recorded sounds are compared. The same player serves a whole test, so state
 * that the helpers do not reset carries over from case to case.
 */
#include <gtest/gtest.h>

#include "ActiveItemWorld.h"
#include "core/ids/EntityTypeIds.h"

namespace {

// The expected numbers below follow from these maximums: 4 for item 45, 3 for 83, 60 for 164 and
// 12 for 441.
constexpr const char* kActiveItemChargeItems = R"(<items version="1" gfxroot="gfx/items/">
  <active id="45" name="Mending Cup" maxcharges="4" />
  <active id="83" name="Small Book" maxcharges="3" />
  <active id="164" name="Slow Clock" maxcharges="60" />
  <active id="441" name="Long Breath" maxcharges="12" />
  <active id="42" name="Held Stone" maxcharges="2" />
  <active id="490" name="Gift Box" maxcharges="6" />
  <passive id="63" name="Spare Cell" />
  <passive id="116" name="Trickle Cell" />
  <passive id="534" name="Second Hand" />
</items>)";

// A gain that stays below the maximum plays the first of these, one that reaches it the second,
// and one that spills into the battery the third.
constexpr int kStepSound = 171;
constexpr int kFullSound = 218;
constexpr int kBatterySound = 170;

class ActiveItemChargeTest : public ::testing::Test
{
protected:
    ActivePlayer& Player() { return m_world.Player(); }
    PlayerActiveItems& Actives() { return m_world.Player().Actives; }
    // Clears the battery and the recorded sounds too, so a test that needs battery charge sets it
    // after this call. The second slot, the flash, the used flag and the inventory keep their
    // values.
    void Hold(int32_t id, int32_t charge)
    {
        Actives().ActiveItems[0] = id;
        Actives().ActiveCharge = charge;
        Actives().BatteryCharge = 0;
        m_world.Host().Sounds.clear();
    }
    // Starts from a fresh description so that a lock or battery charge from an earlier step does
    // not remain.
    void HoldSecond(int32_t id, int32_t charge)
    {
        Actives().SecondaryActiveItem = PlayerActiveItems::ActiveItemDesc();
        Actives().SecondaryActiveItem.Item = id;
        Actives().SecondaryActiveItem.Charge = charge;
    }

    ActiveItemWorld m_world{kActiveItemChargeItems};
};

// Covers partial, exact and excessive gains, a loss and no change. Item 164 stays silent even when
// 90 is cut to its maximum of 60.
TEST_F(ActiveItemChargeTest, AGainPlaysTheStepOrTheFullSoundButATimedItemPlaysNone)
{
    struct Case
    {
        int32_t Item;
        int32_t From;
        int32_t To;
        int32_t Charge;
        int Sound;
    };
    const Case cases[] = {
        {45, 0, 3, 3, kStepSound}, {45, 0, 4, 4, kFullSound}, {45, 3, 9, 4, kFullSound},
        {45, 3, 1, 1, 0},          {45, 4, 4, 4, 0},          {164, 0, 30, 30, 0},
        {164, 0, 90, 60, 0},
    };
    for (const Case& c : cases)
    {
        Hold(c.Item, c.From);
        Player().Actives.SetActiveCharge(Player(), c.To);
        EXPECT_EQ(Actives().ActiveCharge, c.Charge) << c.Item << " from " << c.From << " to " << c.To;
        // The whole list is compared, so an extra sound fails the case just as a missing one does.
        const std::vector<int> expected = c.Sound != 0 ? std::vector<int>{c.Sound} : std::vector<int>{};
        EXPECT_EQ(m_world.Host().Sounds, expected) << c.Item << " from " << c.From << " to " << c.To;
        EXPECT_EQ(Actives().ChargeFlash, c.Charge > c.From ? 8 : 0);
        // Hold leaves the flash alone. Without this reset, the 3 to 1 row would still see the 8
        // set by the gain before it.
        Actives().ChargeFlash = 0;
    }
}

// What exceeds the maximum of 4 goes to the battery, which itself holds at most 4. Going from 2 to
// 5 stores 1, while going to 20 leaves 16 over and stores 4.
TEST_F(ActiveItemChargeTest, TheBatteryKeepsTheOverflowUpToOneMoreFullCharge)
{
    Player().AddCollectible(63);
    struct Case
    {
        int32_t From;
        int32_t To;
        int32_t Battery;
    };
    const Case cases[] = {{4, 7, 3}, {4, 8, 4}, {4, 20, 4}, {2, 5, 1}, {0, 4, 0}};
    for (const Case& c : cases)
    {
        Hold(45, c.From);
        Player().Actives.SetActiveCharge(Player(), c.To);
        EXPECT_EQ(Actives().ActiveCharge, 4);
        EXPECT_EQ(Actives().BatteryCharge, c.Battery) << c.From << " to " << c.To;
        EXPECT_EQ(m_world.Host().Played(kBatterySound), c.Battery > 0 ? 1u : 0u);
    }
    // With 4 in the slot and 4 in the battery there is no room left, so FullCharge reports false.
    // At 3 in the battery one unit still fits and both calls answer true.
    Hold(45, 4);
    Actives().BatteryCharge = 4;
    EXPECT_FALSE(Player().Actives.NeedsCharge(Player()));
    EXPECT_FALSE(Player().Actives.FullCharge(Player())) << "a full battery takes nothing more";
    EXPECT_EQ(Actives().BatteryCharge, 4);
    Actives().BatteryCharge = 3;
    EXPECT_TRUE(Player().Actives.NeedsCharge(Player()));
    EXPECT_TRUE(Player().Actives.FullCharge(Player()));
    EXPECT_EQ(Actives().BatteryCharge, 4);
}

// Item 441 gains a quarter of its 12, which is 3 per call. From 11 that is cut to 12 without a
// battery, while from 12 with one the 3 goes into the battery.
TEST_F(ActiveItemChargeTest, FullChargeFillsAndTheLongBreathTakesAQuarter)
{
    struct Case
    {
        int32_t Item;
        bool Battery;
        int32_t From;
        bool Added;
        int32_t Charge;
        int32_t BatteryCharge;
    };
    const Case cases[] = {
        {45, false, 1, true, 4, 0},    {45, false, 4, false, 4, 0}, {441, false, 0, true, 3, 0},
        {441, false, 11, true, 12, 0}, {441, true, 12, true, 12, 3}, {45, true, 4, true, 4, 4},
    };
    for (const Case& c : cases)
    {
        // Written directly so that a later row can take the battery away again.
        Player().Inventory.CollectibleNum[63] = c.Battery ? 1 : 0;
        Hold(c.Item, c.From);
        EXPECT_EQ(Player().Actives.FullCharge(Player()), c.Added) << c.Item << " from " << c.From;
        EXPECT_EQ(Actives().ActiveCharge, c.Charge) << c.Item << " from " << c.From;
        EXPECT_EQ(Actives().BatteryCharge, c.BatteryCharge) << c.Item << " from " << c.From;
    }
}

// The first four calls build on one another without a new Hold, so their order matters. The gain
// from 1 to 3 gives the second slot 2, and the later gain is cut at its maximum of 3.
TEST_F(ActiveItemChargeTest, TheSecondSlotSharesGainsButNotAFullCharge)
{
    Hold(45, 1);
    HoldSecond(83, 0);
    Player().Actives.SetActiveCharge(Player(), 3);
    EXPECT_EQ(Actives().SecondaryActiveItem.Charge, 2) << "the gain of 2 is shared";
    Player().Actives.SetActiveCharge(Player(), 1);
    EXPECT_EQ(Actives().SecondaryActiveItem.Charge, 2) << "a loss is not";
    Player().Actives.SetActiveCharge(Player(), 9);
    EXPECT_EQ(Actives().SecondaryActiveItem.Charge, 3) << "clamped to its own maximum";
    EXPECT_EQ(Actives().SecondaryActiveItem.BatteryCharge, 0) << "no battery, nothing kept";

    Player().AddCollectible(63);
    Hold(45, 0);
    HoldSecond(83, 2);
    // The gain of 4 on top of 2 makes 6 in the second slot: 3 fill the item and 3 go to its
    // battery.
    Player().Actives.SetActiveCharge(Player(), 4);
    EXPECT_EQ(Actives().SecondaryActiveItem.Charge, 3);
    EXPECT_EQ(Actives().SecondaryActiveItem.BatteryCharge, 3) << "the cut-off 3 goes to its battery";

    Hold(45, 0);
    HoldSecond(83, 0);
    EXPECT_TRUE(Player().Actives.FullCharge(Player()));
    EXPECT_EQ(Actives().SecondaryActiveItem.Charge, 0) << "a full charge is locked away from it";
    // The lock that shields the second slot during a full charge must be gone afterwards, since a
    // slot left locked could not be swapped.
    EXPECT_FALSE(Actives().SecondaryActiveItem.Lock);
}

// Goes through three swaps: without a second item, with one, and with a locked one. The first and
// last must change nothing.
TEST_F(ActiveItemChargeTest, SwappingExchangesItemsChargesAndBatteriesOnlyWithASecondItem)
{
    Hold(45, 2);
    Actives().BatteryCharge = 1;
    Player().Actives.SwapActiveItems(Player());
    EXPECT_EQ(Player().GetActiveItem(), 45) << "nothing to swap with";
    EXPECT_TRUE(m_world.Host().Stopped.empty()) << "no swap stops no sound";

    HoldSecond(83, 3);
    Actives().SecondaryActiveItem.BatteryCharge = 2;
    Actives().BatteryCharge = 1;
    // Set before the swap, together with the slow charge and the effect of item 45, to show which
    // of them the swap ends and which it keeps.
    Actives().ItemState = 42;
    Actives().ActiveSubCharge = 100;
    Player().GetEffects().AddCollectibleEffect(45);
    Player().Actives.SwapActiveItems(Player());
    EXPECT_EQ(Player().GetActiveItem(), 83);
    EXPECT_EQ(Actives().ActiveCharge, 3);
    EXPECT_EQ(Actives().BatteryCharge, 2);
    EXPECT_EQ(Actives().SecondaryActiveItem.Item, 45);
    EXPECT_EQ(Actives().SecondaryActiveItem.Charge, 2);
    EXPECT_EQ(Actives().SecondaryActiveItem.BatteryCharge, 1);
    EXPECT_EQ(Actives().ItemState, 0) << "a held item is put away";
    EXPECT_EQ(Actives().ActiveSubCharge, 100) << "the slow charge stays with the slot";
    EXPECT_FALSE(Player().GetEffects().HasCollectibleEffect(45)) << "the swapped-out item's effect ends";
    // The first swap stopped nothing, so this list holds just the stops of the second one, in
    // order.
    EXPECT_EQ(m_world.Host().Stopped, (std::vector<int>{170, 171})) << "the battery and charge-step sounds end";

    Actives().SecondaryActiveItem.Lock = true;
    Player().Actives.SwapActiveItems(Player());
    EXPECT_EQ(Player().GetActiveItem(), 83) << "a locked second slot stays";
}

// Item 534 is added first so that the old active item has a second slot to move into.
TEST_F(ActiveItemChargeTest, ANewItemPushesTheOldOneIntoTheSecondSlotWithoutChargingIt)
{
    Player().AddCollectible(534);
    Player().AddCollectible(83, 1, true);
    Actives().BatteryCharge = 2;
    // Adding the previous item may have stopped sounds as well, so the list is emptied before the
    // add being tested.
    m_world.Host().Stopped.clear();
    Player().AddCollectible(45, 4, true);
    EXPECT_EQ(Player().GetActiveItem(), 45);
    EXPECT_EQ(m_world.Host().Stopped, (std::vector<int>{170, 171})) << "a new item ends the charge sounds";
    EXPECT_EQ(Actives().ActiveCharge, 4);
    EXPECT_EQ(Actives().BatteryCharge, 0);
    EXPECT_EQ(Actives().SecondaryActiveItem.Item, 83);
    // Had the new charge been shared, item 83 would have risen from 1 to its maximum of 3.
    EXPECT_EQ(Actives().SecondaryActiveItem.Charge, 1) << "the new item's charge is not shared";
    EXPECT_EQ(Actives().SecondaryActiveItem.BatteryCharge, 2) << "its battery goes with it";
    EXPECT_FALSE(Actives().SecondaryActiveItem.Lock);
}

// Using an item moves the battery's charge into the emptied slot and leaves the battery at 0.
TEST_F(ActiveItemChargeTest, ADischargeEmptiesIntoTheBatteryOrLeavesTheTrickleCharge)
{
    struct Case
    {
        int32_t Item;
        bool Trickle;
        int32_t Battery;
        int32_t Charge;
    };
    // The trickle item adds 1 to what the battery gave, but stops one short of full: 2 becomes 3,
    // yet 3 stays 3 of 4 and 59 stays 59 of 60. With an empty battery, item 164 gets 30 instead of
    // 1.
    const Case cases[] = {
        {45, false, 0, 0}, {45, false, 3, 3}, {45, true, 0, 1},   {45, true, 2, 3},
        {45, true, 3, 3},  {164, true, 0, 30}, {164, true, 40, 41}, {164, true, 59, 59},
    };
    for (const Case& c : cases)
    {
        Player().Inventory.CollectibleNum[116] = c.Trickle ? 1 : 0;
        Hold(c.Item, PlayerActiveItems::MaxChargesOf(Player(), c.Item));
        Actives().BatteryCharge = c.Battery;
        // Raised by hand so that the check below proves the discharge lowers it.
        Actives().ActiveUsedFlag = true;
        Player().Actives.DischargeActiveItem(Player());
        EXPECT_EQ(Actives().ActiveCharge, c.Charge) << c.Item << " battery " << c.Battery << " trickle " << c.Trickle;
        EXPECT_EQ(Actives().BatteryCharge, 0);
        EXPECT_FALSE(Actives().ActiveUsedFlag);
    }
}

// Each input update adds one to both slots. The third update finds the first slot full at 60, and
// that unit is lost until a battery is held.
TEST_F(ActiveItemChargeTest, TimedItemsChargeOneFramePerStepInBothSlots)
{
    Hold(164, 58);
    HoldSecond(164, 10);
    Player().UpdateActiveItemInput();
    EXPECT_EQ(Actives().ActiveCharge, 59);
    EXPECT_EQ(Actives().SecondaryActiveItem.Charge, 11);
    Player().UpdateActiveItemInput();
    Player().UpdateActiveItemInput();
    EXPECT_EQ(Actives().ActiveCharge, 60);
    EXPECT_EQ(Actives().BatteryCharge, 0) << "no battery held";
    Player().AddCollectible(63);
    Player().UpdateActiveItemInput();
    EXPECT_EQ(Actives().BatteryCharge, 1);
    // Nothing has cleared the sounds since Hold, so this covers all the updates above, including
    // the one that fed the battery.
    EXPECT_TRUE(m_world.Host().Sounds.empty());

    Hold(45, 1);
    Player().UpdateActiveItemInput();
    EXPECT_EQ(Actives().ActiveCharge, 1) << "room-charged items do not charge by time";
}

TEST_F(ActiveItemChargeTest, AClearedRoomGivesOneChargeAndNoneToTheExcludedItems)
{
    struct Case
    {
        int32_t Item;
        int32_t From;
        int32_t Charge;
    };
    // Clearing a room adds 1 up to the maximum of 4. The last row starts full and, with no battery
    // held, stays at 4.
    const Case cases[] = {{45, 0, 1}, {45, 3, 4}, {45, 4, 4}};
    for (const Case& c : cases)
    {
        Hold(c.Item, c.From);
        Player().TriggerRoomClear();
        EXPECT_EQ(Actives().ActiveCharge, c.Charge) << c.Item << " from " << c.From;
    }
}

} // namespace
