#include <gtest/gtest.h>

#include <filesystem>

#include "ManagerTestSupport.h"
#include "Platform/RemoteStorage.h"
#include "save/PersistentGameData.h"

namespace {

class ManagerSaveSlotTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ZIRK::Platform::SetRemoteStorageAvailable(false);
        PersistentGameData::OverrideToday(20261212);
        m_manager = &m_fixture.Start();
    }
    void TearDown() override
    {
        PersistentGameData::OverrideToday(0);
        ZIRK::Platform::SetRemoteStorageAvailable(true);
    }

    ManagerFixture m_fixture;
    Manager* m_manager = nullptr;
};

TEST_F(ManagerSaveSlotTest, SlotLoadsFromTheSaveFolderWithoutTheCloud)
{
    EXPECT_FALSE(m_manager->LoadSaveSlot(2)) << "a new slot has no saved run to go on with";
    EXPECT_EQ(m_manager->GetCurrentSaveSlot(), 2);
    EXPECT_TRUE(std::filesystem::exists(m_fixture.m_save / "persistentgamedata2.dat"));

    m_manager->GetPersistentGameData().IncreaseEventCounter(3, 10);
    m_manager->GetPersistentGameData().Save(false);
    ASSERT_TRUE(m_manager->LoadSaveSlot(2));
    EXPECT_EQ(m_manager->GetPersistentGameData().GetEventCounter(3), 10u);
    EXPECT_TRUE(m_manager->GetPersistentGameData().IsAchievementUnlocked(28));
    EXPECT_TRUE(std::filesystem::exists(m_fixture.m_save / "20261212.persistentgamedata2.dat"));
    EXPECT_TRUE(m_fixture.log.Contains("Loading PersistentData 2 from local folder!\n"));
}

} // namespace
