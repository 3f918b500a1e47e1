/*
 * Checks what familiars give when a room is cleared. The tests call TriggerRoomClear again and
 * again on one familiar and compare the number of matching entities before and after, which tells
 * the rooms that paid. No step runs between the clears, so the counts change through the
 * familiar's own spawns. Where exact rooms or sums are expected, they depend on the familiar's
 * seed and on the order of its draws.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "FamiliarWorld.h"

// The room-clear payouts that follow rules of their own: the spider thrower, the card payer,
// the pickup gambler, the coin hoarder's pending rolls and the wanderer's rare gifts.
namespace {

using ZIRK::Math::Vector2;

class FamiliarOwnPayoutTest : public ::testing::Test
{
protected:
    // A negative variant counts all variants of the type.
    int32_t Count(int32_t type, int32_t variant)
    {
        int32_t count = 0;
        for (Entity* entity : m_world.GetRoom().GetEntities()->GetUpdateList())
            if (entity->Type == type && (variant < 0 || entity->Variant == variant) && entity->Exists())
                ++count;
        return count;
    }
    // The rooms (1 to n) on which the familiar's clears added to the count.
    std::vector<int32_t> PayingRooms(Entity_Familiar& familiar, int32_t rooms, int32_t type, int32_t variant)
    {
        std::vector<int32_t> paying;
        // Counting from what is already there lets the room hold other entities of the kind. A
        // room that adds two is still listed once.
        int32_t before = Count(type, variant);
        for (int32_t room = 1; room <= rooms; ++room)
        {
            familiar.TriggerRoomClear();
            const int32_t now = Count(type, variant);
            if (now != before)
                paying.push_back(room);
            before = now;
        }
        return paying;
    }

    FamiliarWorld m_world;
};

TEST_F(FamiliarOwnPayoutTest, CardPayerPaysOnTheFifthAndEleventhRoom)
{
    Entity_Familiar* payer = m_world.Spawn(91);
    ASSERT_NE(payer, nullptr);
    // The gaps are five rooms and then six, so the payout does not follow a fixed step.
    EXPECT_EQ(PayingRooms(*payer, 12, EntPickup, 300), (std::vector<int32_t>{5, 11}));
}

TEST_F(FamiliarOwnPayoutTest, SpiderThrowerThrowsOneOrTwoEveryRoomAndCountsThemForTheFirstPlayer)
{
    Entity_Familiar* thrower = m_world.Spawn(52);
    ASSERT_NE(thrower, nullptr);
    const std::vector<int32_t> rooms = PayingRooms(*thrower, 6, EntFamiliar, 73);
    // Six paying rooms out of six mean no room went without a spider; the bounds below then allow
    // one or two for each.
    EXPECT_EQ(rooms.size(), 6u);
    const int32_t spiders = Count(EntFamiliar, 73);
    EXPECT_GE(spiders, 6);
    EXPECT_LE(spiders, 12);
    // The player's count has to grow with each spider thrown and not once per room, or the two
    // would differ whenever two were thrown.
    EXPECT_EQ(m_world.Player.NumBlueSpiders, spiders);
    EXPECT_EQ(Count(EntPickup, -1), 0);
}

TEST_F(FamiliarOwnPayoutTest, CoinHoarderRollsPendingPayoutsOnlyInItsSecondState)
{
    struct Row
    {
        int32_t State;
        int32_t Pending;
    };
    // Thirty clears; in state 1 each adds one with a third's chance (the count its seed gives).
    const Row rows[] = {{0, 0}, {1, 15}, {2, 0}};
    for (const Row& row : rows)
    {
        Entity_Familiar* hoarder = m_world.Spawn(88);
        ASSERT_NE(hoarder, nullptr);
        hoarder->State = row.State;
        for (int32_t room = 0; room < 30; ++room)
            hoarder->TriggerRoomClear();
        // Timer holds the pending payouts for this variant. A third of thirty would be 10 on
        // average; 15 is what this seed draws, so an added or reordered draw changes it.
        EXPECT_EQ(hoarder->Timer, row.Pending) << row.State;
        EXPECT_EQ(hoarder->State, row.State);
        hoarder->Remove();
    }
    // The rolls are merely stored: no pickup may appear from the clears themselves, in any of the
    // three states.
    EXPECT_EQ(Count(EntPickup, -1), 0);
}

TEST_F(FamiliarOwnPayoutTest, GamblerDropsOnlyItsKindsOnAboutAThirdOfTheRooms)
{
    Entity_Familiar* gambler = m_world.Spawn(82);
    ASSERT_NE(gambler, nullptr);
    const std::vector<int32_t> rooms = PayingRooms(*gambler, 20, EntPickup, -1);
    // Seven rooms of twenty. The list holds for this seed and this order of draws, and one more
    // draw per room would shift it.
    EXPECT_EQ(rooms, (std::vector<int32_t>{3, 6, 7, 9, 16, 17, 20}));
    for (Entity* entity : m_world.GetRoom().GetEntities()->GetUpdateList())
        if (entity->Type == EntPickup)
        {
            const std::vector<int32_t> kinds = {350, 10, 20, 30, 40, 90, 300, 70};
            EXPECT_NE(std::find(kinds.begin(), kinds.end(), entity->Variant), kinds.end()) << entity->Variant;
        }
}

} // namespace
