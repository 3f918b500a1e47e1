/*
 * Plays a run until a monster's touch kills the player, then checks the hearts, the death screen
 * and the log. The fixture opens the log during setup and the test reads it back at the end. In
 * between, a loop keeps a monster beside the living player, runs one frame at a time and records
 * changes in hearts.
 */
#include <gtest/gtest.h>

#include <string>
#include <unistd.h>
#include <vector>

#include "System/Log.h"
#include "app/Game.h"
#include "app/Manager.h"
#include "core/ids/EntityTypeIds.h"
#include "player/Entity_Player.h"

// Last: the X headers define names the game's headers use.
#include "InProcessGameTest.h"

namespace {

using ZIRK::Math::Vector2;

// A monster of one half heart's contact damage.
constexpr int kWalker = 10;
// Three hearts at one half heart a hit, a second of blinking between hits, and the death
// animation: far fewer logic frames than this.
constexpr int kFrameBudget = 3000;

class DeathRunTest : public InProcessGameTest
{
protected:
    void SetUp() override
    {
        InProcessGameTest::SetUp();
        // A skip or fatal failure in the base setup only returns from that call, so it is checked
        // here before the log is opened.
        if (!IsSkipped() && !HasFatalFailure())
            g_LogFile.Open((m_dir / "log.txt").c_str(), LogFile::kAllLevels, false);
    }
    std::string Log() const { return m_dir.ReadFile("log.txt"); }
    static Entity_Player* Player() { return g_Game->GetPlayer(0); }
};

TEST_F(DeathRunTest, AMonsterWearsThePlayerDownAndTheRunEndsInDeath)
{
    ASSERT_NO_FATAL_FAILURE(EnterTheRun());

    const int32_t heartsAtStart = Player()->Health.Hearts;
    ASSERT_GT(heartsAtStart, 1);
    std::vector<int32_t> heartsSeen{heartsAtStart};
    Entity* monster = nullptr;
    bool died = false;
    int32_t frame = 0;
    for (; frame < kFrameBudget && !g_Game->GetDeathScreen().IsShown(); ++frame)
    {
        // A dead monster is replaced only while the player lives; a living one is moved back to 8
        // units right of the player before each frame.
        if (!Player()->IsDead() && (monster == nullptr || monster->IsDead()))
            monster = g_Game->Spawn(kWalker, 0, Player()->Position + Vector2(8.0f, 0.0f), Vector2(), nullptr, 0, 77);
        else if (monster != nullptr && !monster->IsDead())
            monster->Position = Player()->Position + Vector2(8.0f, 0.0f);
        RunFrame();
        died = died || Player()->IsDead();
        // Only changes are stored, so readings of 6, 6, 5 become 6, 5 and the strict comparison
        // below holds.
        if (Player()->Health.Hearts != heartsSeen.back())
            heartsSeen.push_back(Player()->Health.Hearts);
    }
    ASSERT_TRUE(g_Game->GetDeathScreen().IsShown()) << "after " << frame << " frames";
    EXPECT_TRUE(died);
    ASSERT_GE(heartsSeen.size(), 2u);
    for (size_t i = 1; i < heartsSeen.size(); ++i)
        EXPECT_LT(heartsSeen[i], heartsSeen[i - 1]) << "hearts only go down";
    EXPECT_EQ(heartsSeen.back(), 0);
    EXPECT_FALSE(Player()->Visible) << "the dead player is gone from sight";
    EXPECT_NE(Log().find("The run ended in death: the death screen is requested"), std::string::npos);
}

} // namespace
