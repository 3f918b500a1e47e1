#include <gtest/gtest.h>

#include "app/Game.h"
#include "app/Manager.h"
#include "items/PoolServices.h"

namespace {

// The pools the program installs from its start answer over the game and the save slot of the
// moment.
class RunPoolsHostTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_Manager = &m_manager;
        g_Game = &m_game;
    }
    void TearDown() override
    {
        g_Game = nullptr;
        g_Manager = nullptr;
    }
    bool SlotHasSeen(int32_t id) { return m_manager.GetPersistentGameData().GetRecord().Collectibles[id] != 0; }

    Manager m_manager;
    Game m_game;
};

TEST_F(RunPoolsHostTest, ThePoolsFollowTheGameOfTheMoment)
{
    EXPECT_EQ(Pools().RunItemHistory(), &m_game.GetItemHistory());
    Pools().IdentifyPill(3);
    EXPECT_TRUE(m_game.GetItemPool().IsPillIdentified(3));
    Game other;
    g_Game = &other;
    EXPECT_EQ(Pools().RunItemHistory(), &other.GetItemHistory());
    g_Game = nullptr;
    EXPECT_EQ(Pools().RunItemHistory(), nullptr);
    Pools().IdentifyPill(4);
    EXPECT_FALSE(m_game.GetItemPool().IsPillIdentified(4));
}

// Only an unmodified run with a game marks the save slot's collection; reading it needs only the
// slot and an id inside the collection.
TEST_F(RunPoolsHostTest, OnlyAnUnmodifiedRunMarksTheSaveSlot)
{
    const int32_t last = PersistentGameData::kCollectibleCount - 1;
    Pools().MarkCollectibleSeen(12);
    Pools().MarkCollectibleSeen(last);
    EXPECT_TRUE(SlotHasSeen(12));
    EXPECT_TRUE(Pools().IsCollectibleSeen(12));
    EXPECT_TRUE(Pools().IsCollectibleSeen(last));
    EXPECT_FALSE(Pools().IsCollectibleSeen(13));
    EXPECT_FALSE(Pools().IsCollectibleSeen(PersistentGameData::kCollectibleCount));

    m_manager.GetPersistentGameData().EditRecord().Collectibles[0] = 1;
    EXPECT_FALSE(Pools().IsCollectibleSeen(0));

    m_game.GetSeeds().CustomRun = true;
    Pools().MarkCollectibleSeen(14);
    EXPECT_FALSE(SlotHasSeen(14));
    m_game.GetSeeds().CustomRun = false;

    g_Game = nullptr;
    Pools().MarkCollectibleSeen(15);
    EXPECT_FALSE(SlotHasSeen(15));
    EXPECT_TRUE(Pools().IsCollectibleSeen(12)) << "the slot answers without a game";

    g_Manager = nullptr;
    EXPECT_FALSE(Pools().IsCollectibleSeen(12));
}

} // namespace
