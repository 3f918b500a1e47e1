#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ManagerTestSupport.h"
#include "RecordingStatistics.h"

namespace {

class ManagerAchievementsTest : public ::testing::Test
{
protected:
    void SetUp() override { m_manager = &m_fixture.Start(); }

    std::vector<std::string>& Reached() { return m_online.statistics.Unlocked; }

    ManagerFixture m_fixture;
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
    data.MirrorAchievementsToOnlineServices();
    EXPECT_TRUE(Reached().empty());

    m_manager->SetAchievementBlock(false);
    data.MirrorAchievementsToOnlineServices();
    EXPECT_EQ(Reached(), std::vector<std::string>{"5"});
}

TEST_F(ManagerAchievementsTest, ADebugRunOpensEverythingAndKeepsTheBlockItStartedWith)
{
    PersistentGameData& data = m_manager->GetPersistentGameData();
    EXPECT_FALSE(data.IsAchievementUnlocked(300));
    m_manager->SetAchievementBlock(true);
    m_manager->RequestDebugRunStart(1, 0, "");
    m_manager->Update();
    ASSERT_EQ(m_manager->GetState(), Manager::STATE_GAME);
    ASSERT_TRUE(g_Game->IsDebugRun());

    EXPECT_TRUE(data.IsAchievementUnlocked(300)) << "gated content is open in a debug run";
    EXPECT_EQ(data.GetRecord().Achievements[300], 0) << "without being recorded";

    m_manager->SetAchievementBlock(false);
    data.UnlockAchievement(7);
    EXPECT_TRUE(Reached().empty()) << "the run keeps the block it started with";
}

} // namespace
