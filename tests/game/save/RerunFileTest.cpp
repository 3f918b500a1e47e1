/*
 * Writes the fixed run as a rerun file in memory, reads it into a second GameState and checks what
 * is kept, refilled, left out or refused. The fixture holds the written state, the state read
 * into, and a one-item configuration that the reader is given along with the bytes. The last test
 * goes further and hands the state read to a Game, to see which seed the new run starts from.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "CapturedLog.h"
#include "RunStateFixture.h"
#include "app/Game.h"
#include "app/Manager.h"
#include "items/ItemConfig.h"
#include "save/GameState.h"

namespace {

constexpr const char* kItems = R"(<items version="1" gfxroot="gfx/items/">
  <active id="45" name="Mending Cup" maxcharges="4" />
</items>)";

class RerunFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_items.ReadItems("items.xml", kItems, std::strlen(kItems), nullptr);
        FillFixedRun(*m_state);
        // The fixed run has IsRerun at 1; clearing it here means a 1 after reading was set by the
        // reader.
        m_state->IsRerun = 0;
    }
    bool Read(const std::vector<uint8_t>& file, int32_t currentFrame = 0)
    {
        return m_read->ReadRerun(file.data(), file.size(), "rerunstate1.dat", currentFrame, &m_items);
    }

    CapturedLog m_log;
    ItemConfig m_items;
    std::unique_ptr<GameState> m_state = std::make_unique<GameState>();
    std::unique_ptr<GameState> m_read = std::make_unique<GameState>();
};

TEST_F(RerunFileTest, ARerunComesBackWithItsRunAndAPlayerRefilledForTheNewAttempt)
{
    ASSERT_TRUE(Read(m_state->WriteRerun()));
    EXPECT_EQ(m_read->IsRerun, 1) << "no rerun file is written for the attempt that follows";
    EXPECT_EQ(m_read->Difficulty, 2);
    EXPECT_EQ(m_read->AchievementBlock, 1);
    EXPECT_EQ(m_read->ModsEnabled, 1);
    EXPECT_EQ(m_read->RunSeeds.StartSeed, 0x12345678u);
    ASSERT_EQ(m_read->History.size(), 2u);
    EXPECT_EQ(m_read->History[1].ItemID, 45);
    PlayerRecord expected = m_state->Player;
    // The fixed run has 5 of 6 hearts and charge 2 on item 45, whose maxcharges in kItems is 4, so
    // both refills are visible.
    expected.Hearts = 6;
    expected.ActiveCharge = 4;
    EXPECT_TRUE(m_read->Player == expected);
    EXPECT_TRUE(m_read->PlayerExtra == m_state->PlayerExtra) << "item timers, controllers";
    EXPECT_EQ(m_read->Floor.RoomCount, 0) << "a rerun carries no floor";
}

TEST_F(RerunFileTest, AnOlderRerunWithoutTheModdingByteKeepsItsResetValue)
{
    ASSERT_TRUE(Read(m_state->WriteRerun(60)));
    EXPECT_EQ(m_read->ModsEnabled, 0);
    EXPECT_EQ(m_read->Player.SecondaryActiveItem[0], 33);
    ASSERT_TRUE(Read(m_state->WriteRerun(61)));
    EXPECT_EQ(m_read->ModsEnabled, 1);
}

TEST_F(RerunFileTest, OneChangedByteIsRefusedBeforeAnyFieldIsRead)
{
    std::vector<uint8_t> file = m_state->WriteRerun();
    file[17] ^= 0x01;
    // 77 differs from the 2 in the file, so finding it unchanged shows that the refused read
    // stored no difficulty.
    m_read->Difficulty = 77;
    EXPECT_FALSE(Read(file));
    EXPECT_TRUE(m_log.Contains("[warn] GameState File rerunstate1.dat: Checksum invalid!\n"));
    EXPECT_EQ(m_read->Difficulty, 77);
    EXPECT_EQ(m_read->IsRerun, 0);
}

// The rerun record starts the same run again from its saved start seed.
TEST_F(RerunFileTest, ContinuingARerunStartsTheRunFromItsSeed)
{
    ASSERT_TRUE(Read(m_state->WriteRerun()));
    // Both are too large for the test's stack under the sanitizer.
    const auto ownedManager = std::make_unique<Manager>();
    const auto ownedGame = std::make_unique<Game>();
    Manager& manager = *ownedManager;
    Game& game = *ownedGame;
    g_Manager = &manager;
    g_Game = &game;
    game.Load();
    game.ContinueRerun(*m_read);
    // A copy, taken before the players are removed and the global pointers are cleared ahead of
    // the objects they point to.
    const Seeds seeds = game.GetSeeds();
    game.GetPlayerManager().RemoveAllPlayers();
    g_Game = nullptr;
    g_Manager = nullptr;
    Seeds again;
    again.InitFromStartSeed(0x12345678u);
    Seeds expected;
    // The seed goes through two steps: the saved one initialises a Seeds, and the next seed drawn
    // from that starts the run.
    expected.InitFromStartSeed(again.GetNextSeed());
    EXPECT_EQ(seeds.StartSeed, expected.StartSeed) << "the run's seed follows from the saved one";
    EXPECT_EQ(game.Difficulty, 2);
}

} // namespace
