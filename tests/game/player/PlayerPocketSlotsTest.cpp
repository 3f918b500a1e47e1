/*
 * Exercises the two-slot pocket on its own, with no player or room around it. Holding writes both
 * slots straight into the array, so the setters, accessors, shift, swap and clear start from a
 * known state, mostly card 7 in slot 0 and pill 4 in slot 1. An item is an id with a card-or-pill
 * mark, and id 0 means the slot is empty.
 */
#include <gtest/gtest.h>

#include "player/PlayerPocket.h"

namespace {

using Slot = PlayerPocket::PocketItem;

PlayerPocket Holding(Slot first, Slot second)
{
    PlayerPocket pocket;
    pocket.PocketItems[0] = first;
    pocket.PocketItems[1] = second;
    return pocket;
}

TEST(PlayerPocketSlotsTest, EachSlotAnswersForItsKindAndOutsideSlotsReadEmpty)
{
    const PlayerPocket pocket = Holding({7, true}, {4, false});
    EXPECT_EQ(pocket.GetCard(0), 7);
    EXPECT_EQ(pocket.GetPill(0), 0);
    EXPECT_EQ(pocket.GetPill(1), 4);
    EXPECT_EQ(pocket.GetCard(1), 0);
    for (int32_t outside : {-1, 2})
    {
        EXPECT_EQ(pocket.GetPocketItem(outside).Id, 0) << outside;
        // The empty item read from outside the row is marked as a card, so the mark does not tell
        // whether something is held; the id does.
        EXPECT_TRUE(pocket.GetPocketItem(outside).IsCard) << outside;
    }
}

TEST(PlayerPocketSlotsTest, SettingASlotMarksItsKindAndLeavesOutsideSlotsAlone)
{
    PlayerPocket pocket = Holding({7, true}, {4, false});
    pocket.SetPill(0, 9);
    pocket.SetCard(1, 3);
    pocket.SetCard(2, 5);
    pocket.SetPill(-1, 6);
    EXPECT_EQ(pocket.GetPill(0), 9);
    EXPECT_EQ(pocket.GetCard(1), 3);
    // Slot 0 held card 7 until SetPill wrote pill 9 over it, so it no longer answers as a card.
    EXPECT_EQ(pocket.GetCard(0), 0);
}

TEST(PlayerPocketSlotsTest, ShiftingMovesTheSecondSlotUpAndSwappingNeedsASecondItem)
{
    PlayerPocket shifted = Holding({7, true}, {4, false});
    shifted.ShiftSlots();
    EXPECT_EQ(shifted.GetPill(0), 4);
    EXPECT_EQ(shifted.GetPocketItem(1).Id, 0);

    PlayerPocket swapped = Holding({7, true}, {4, false});
    swapped.SwapSlots();
    EXPECT_EQ(swapped.GetPill(0), 4);
    EXPECT_EQ(swapped.GetCard(1), 7);

    PlayerPocket single = Holding({7, true}, {0, false});
    single.SwapSlots();
    EXPECT_EQ(single.GetCard(0), 7) << "an empty second slot does not take the first item";
}

TEST(PlayerPocketSlotsTest, ClearingEmptiesTheSlotsWithTheCounts)
{
    PlayerPocket pocket = Holding({7, true}, {4, false});
    pocket.AddCoins(5);
    pocket.Clear();
    EXPECT_EQ(pocket.GetPocketItem(0).Id, 0);
    EXPECT_EQ(pocket.GetPocketItem(1).Id, 0);
    EXPECT_EQ(pocket.GetNumCoins(), 0);
}

} // namespace
