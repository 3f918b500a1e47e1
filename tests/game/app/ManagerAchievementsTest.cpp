/*
 * Checks how achievements unlocked in the saved game data reach the online service, the popup and
 * a debug run. A started manager works against a recorder in place of the online statistics, and
 * the tests compare the two sides: what the game data holds as unlocked and which names the
 * recorder received. Requests for a run or a menu take effect in Manager::Update, so each is
 * followed by an update before its result is checked.
 */
#include <gtest/gtest.h>

#include <GLFW/glfw3.h>

#include <string>
#include <vector>

#include "ManagerTestSupport.h"
#include "RecordingStatistics.h"

namespace {

class ManagerAchievementsTest : public ::testing::Test
{
protected:
    void SetUp() override { m_manager = &m_fixture.Start(); }

    // Returns the recorder's own list, not a copy, so each call sees the unlocks received up to
    // then.
    std::vector<std::string>& Reached() { return m_online.statistics.Unlocked; }

    ManagerFixture m_fixture;
    // Both members are constructed before SetUp runs, so the recorder exists when the manager
    // starts. Destruction goes the other way round: the recorder first, then the fixture.
    RecordingStatisticsScope m_online;
    Manager* m_manager = nullptr;
};

TEST_F(ManagerAchievementsTest, TheBlockKeepsUnlocksLocal)
{
    PersistentGameData& data = m_manager->GetPersistentGameData();
    m_manager->SetAchievementBlock(true);
    EXPECT_TRUE(data.UnlockAchievement(5));
    EXPECT_TRUE(data.IsAchievementUnlocked(5));
    EXPECT_TRUE(Reached().empty());
    // While the block is on, even an explicit mirror sends nothing. Once it is lifted, the same
    // call delivers the earlier unlock, so the block delays achievements and does not lose them.
    data.MirrorAchievementsToOnlineServices();
    EXPECT_TRUE(Reached().empty());

    m_manager->SetAchievementBlock(false);
    data.MirrorAchievementsToOnlineServices();
    EXPECT_EQ(Reached(), std::vector<std::string>{"5"});
}

TEST_F(ManagerAchievementsTest, ADebugRunOpensEverythingAndKeepsTheBlockItStartedWith)
{
    PersistentGameData& data = m_manager->GetPersistentGameData();
    // Locked before the run, so the open answer further down can only come from the debug run.
    EXPECT_FALSE(data.IsAchievementUnlocked(300));
    m_manager->SetAchievementBlock(true);
    m_manager->RequestDebugRunStart(1, 0, "");
    m_manager->Update();
    ASSERT_EQ(m_manager->GetState(), Manager::STATE_GAME);
    ASSERT_TRUE(g_Game->IsDebugRun());

    EXPECT_TRUE(data.IsAchievementUnlocked(300)) << "gated content is open in a debug run";
    EXPECT_EQ(data.GetRecord().Achievements[300], 0) << "without being recorded";

    // Lifting the manager's block during the run comes too late: 7 is unlocked and still does not
    // reach the recorder.
    m_manager->SetAchievementBlock(false);
    data.UnlockAchievement(7);
    EXPECT_TRUE(Reached().empty()) << "the run keeps the block it started with";
}

TEST_F(ManagerAchievementsTest, ThePopupShowsAnAchievementOnlyWhileTheOptionIsOn)
{
    AchievementPopup& popup = m_manager->GetAchievementPopup();
    m_manager->GetOptions().PopUps = 0;
    m_manager->ShowAchievementPopup(17);
    EXPECT_FALSE(popup.IsShowing());
    // With the option off the request is dropped, not queued, so turning the option on later does
    // not bring it up.
    EXPECT_EQ(popup.GetQueuedCount(), 0);

    m_manager->GetOptions().PopUps = 1;
    m_manager->ShowAchievementPopup(17);
    EXPECT_TRUE(popup.IsShowing()) << "queued and started at once";
    EXPECT_EQ(popup.GetCurrent(), 17);
}

TEST_F(ManagerAchievementsTest, AltF2TakesTheOnlineAchievementsOverOnlyOnTheStatisticsScreen)
{
    struct Case
    {
        int Screen;
        bool TakesOver;
    };
    // The unlock stays, so the screens that must not take over come first.
    const Case cases[] = {{2, false}, {8, false}, {10, false}, {9, true}};
    // What the online side reports as already unlocked. It is 12 that the key combination should
    // bring into the game data.
    m_online.statistics.Reported = {"12"};
    PersistentGameData& data = m_manager->GetPersistentGameData();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Screen);
        m_manager->RequestMenu(c.Screen, ZIRK::Graphics::Color(0, 0, 0, 1));
        m_manager->Update();
        ASSERT_EQ(m_manager->GetState(), Manager::STATE_MENU);
        // Alt goes down before F2, so it is held when the update sees F2. Both are released and a
        // further update runs, so the next screen gets a fresh key press.
        ZIRK::Input::g_InputManager.OnKeyEvent(GLFW_KEY_LEFT_ALT, GLFW_PRESS);
        ZIRK::Input::g_InputManager.OnKeyEvent(GLFW_KEY_F2, GLFW_PRESS);
        m_manager->Update();
        ZIRK::Input::g_InputManager.OnKeyEvent(GLFW_KEY_F2, GLFW_RELEASE);
        ZIRK::Input::g_InputManager.OnKeyEvent(GLFW_KEY_LEFT_ALT, GLFW_RELEASE);
        m_manager->Update();
        EXPECT_EQ(data.IsAchievementUnlocked(12), c.TakesOver);
    }
}

} // namespace
