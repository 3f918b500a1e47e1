/*
 * Checks the run state a Game keeps by itself: fades, pixelation, counters, flags, encountered
 * bosses and player lookup. Each test gets a new Game on which only Load has been called, and
 * drives it directly without starting a run or setting g_Game. Tests that need players add their
 * own local ones and must remove them before they go out of scope, because the player manager
 * holds pointers to them.
 */
#include <gtest/gtest.h>

#include "CapturedLog.h"
#include "app/Game.h"
#include "player/Entity_Player.h"

namespace {

class GameRunStateTest : public ::testing::Test
{
protected:
    void SetUp() override { m_game.Load(); }

    Game m_game;
};

TEST_F(GameRunStateTest, LoadSetsTheParTimesAndClearsTheRun)
{
    EXPECT_EQ(m_game.BossRushParTime, 36000);
    EXPECT_EQ(m_game.StageNineParTime, 54000);
    EXPECT_EQ(m_game.Challenge, 0);
    EXPECT_FALSE(m_game.IsModifiedRun());
    EXPECT_EQ(m_game.GetFadeoutTarget(), FadeoutTarget::MenuScreen1);
}

// Each call adds its speed to the level straight away, without an Update in between: 0.05 after
// the first call, 0.1 after the second.
TEST_F(GameRunStateTest, AFadeOutRisesAtOnce)
{
    m_game.Fadeout(0.05f, FadeoutTarget::Restart);
    EXPECT_FLOAT_EQ(m_game.GetFadeoutLevel(), 0.05f);
    EXPECT_EQ(m_game.GetFadeoutTarget(), FadeoutTarget::Restart);
    m_game.Fadeout(0.05f, FadeoutTarget::Restart);
    EXPECT_FLOAT_EQ(m_game.GetFadeoutLevel(), 0.1f);
}

// The fade-in starts from the full level of 1, and only the first of the two players loses the
// controls.
TEST_F(GameRunStateTest, AFadeInTakesTheFirstPlayersControls)
{
    Entity_Player first;
    Entity_Player second;
    m_game.GetPlayerManager().AddPlayer(&first);
    m_game.GetPlayerManager().AddPlayer(&second);
    m_game.Fadein(0.1f);
    EXPECT_FLOAT_EQ(m_game.GetFadeinLevel(), 1.0f);
    EXPECT_FALSE(first.ControlsEnabled);
    EXPECT_TRUE(second.ControlsEnabled);
    m_game.GetPlayerManager().RemoveAllPlayers();
}

// Calls do not add up: 10 followed by 5 stays at 10 and not 15, and only the longer 20 replaces
// it.
TEST_F(GameRunStateTest, PixelationKeepsTheLongerCountdown)
{
    m_game.AddPixelation(10);
    m_game.AddPixelation(5);
    EXPECT_EQ(m_game.GetPixelationCountdown(), 10);
    m_game.AddPixelation(20);
    EXPECT_EQ(m_game.GetPixelationCountdown(), 20);
}

TEST_F(GameRunStateTest, ResettingTheRunClearsCountersButKeepsParTimes)
{
    // Differs from the 36000 that Load sets, so the last check can tell a kept value from one that
    // was set again.
    m_game.BossRushParTime = 100;
    m_game.AddEncounteredBoss(20, 0);
    m_game.AddEncounteredBoss(21, 1);
    m_game.AddPixelation(30);
    m_game.SetVictoryLap(2);
    m_game.Darken(0.7f, 40);
    for (int i = 0; i < 5; ++i)
        m_game.Update();
    // A running fade-out holds the simulation, so it starts after the steps.
    m_game.Fadeout(0.5f, FadeoutTarget::NextVictoryLap);
    // A boss is remembered by both numbers together, so 21 with 1 does not answer for 21 with 0.
    EXPECT_TRUE(m_game.HasEncounteredBoss(21, 1));
    EXPECT_FALSE(m_game.HasEncounteredBoss(21, 0));
    EXPECT_EQ(m_game.GetFrameCount(), 5);
    EXPECT_EQ(m_game.GetRunTime(), 5);

    m_game.ResetRunState();
    EXPECT_EQ(m_game.GetFrameCount(), 0);
    EXPECT_EQ(m_game.GetRunTime(), 0);
    EXPECT_EQ(m_game.GetNumEncounteredBosses(), 0);
    EXPECT_EQ(m_game.GetPixelationCountdown(), 0);
    EXPECT_EQ(m_game.GetFadeoutTarget(), FadeoutTarget::MenuScreen1);
    EXPECT_FLOAT_EQ(m_game.GetFadeoutLevel(), 0.0f);
    EXPECT_FLOAT_EQ(m_game.GetTargetDarkness(), 0.0f);
    EXPECT_EQ(m_game.GetVictoryLap(), 0);
    EXPECT_EQ(m_game.BossRushParTime, 100);
}

TEST_F(GameRunStateTest, PlayersByIndexFallBackToTheFirst)
{
    {
        CapturedLog log;
        EXPECT_EQ(m_game.GetPlayer(0), nullptr);
        EXPECT_TRUE(log.Contains("Player Manager must always have at least one player\n"));
    }
    Entity_Player first;
    Entity_Player second;
    m_game.GetPlayerManager().AddPlayer(&first);
    m_game.GetPlayerManager().AddPlayer(&second);
    EXPECT_EQ(m_game.GetPlayer(1), &second);
    EXPECT_EQ(m_game.GetPlayer(5), &first);
    // As an unsigned index, -1 becomes 4294967295, which is out of range like 5 and gets the first
    // player too.
    EXPECT_EQ(m_game.GetPlayer(static_cast<uint32_t>(-1)), &first);
    EXPECT_EQ(m_game.GetNumPlayers(), 2);
    m_game.GetPlayerManager().RemoveAllPlayers();
}

// State flags run from 0 to 43, so 43 is the last that sticks and setting 44 does nothing. Debug
// flag 12 is ignored in the same way, and reading a number outside the set gives false.
TEST_F(GameRunStateTest, FlagSetsIgnoreNumbersOutsideThem)
{
    m_game.SetDebugFlag(1, true);
    m_game.SetDebugFlag(12, true);
    EXPECT_TRUE(m_game.HasDebugFlag(1));
    EXPECT_FALSE(m_game.HasDebugFlag(0));
    EXPECT_FALSE(m_game.HasDebugFlag(12));
    m_game.SetStateFlag(43, true);
    m_game.SetStateFlag(44, true);
    EXPECT_TRUE(m_game.GetStateFlag(43));
    EXPECT_FALSE(m_game.GetStateFlag(44));
    EXPECT_FALSE(m_game.GetStateFlag(-1));
}

// Goes one past each end of the pair, so 1 and 4 are shown to be outside it.
TEST_F(GameRunStateTest, WaveModeIsDifficultyTwoOrThree)
{
    for (int difficulty = 0; difficulty < 5; ++difficulty)
    {
        m_game.Difficulty = difficulty;
        EXPECT_EQ(m_game.IsWaveMode(), difficulty == 2 || difficulty == 3) << difficulty;
    }
}

} // namespace
