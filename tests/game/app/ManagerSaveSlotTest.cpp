#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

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
    EXPECT_FALSE(m_manager->LoadPersistentGameData(2)) << "a new slot has no saved run to go on with";
    EXPECT_EQ(m_manager->GetCurrentSaveSlot(), 2);
    EXPECT_TRUE(std::filesystem::exists(m_fixture.m_save / "persistentgamedata2.dat"));

    m_manager->GetPersistentGameData().IncreaseEventCounter(3, 10);
    m_manager->GetPersistentGameData().Save(false);
    ASSERT_TRUE(m_manager->LoadPersistentGameData(2));
    EXPECT_EQ(m_manager->GetPersistentGameData().GetEventCounter(3), 10u);
    EXPECT_TRUE(m_manager->GetPersistentGameData().IsAchievementUnlocked(28));
    EXPECT_TRUE(std::filesystem::exists(m_fixture.m_save / "20261212.persistentgamedata2.dat"));
    EXPECT_TRUE(m_fixture.log.Contains("Loading PersistentData 2 from local folder!\n"));
}

TEST_F(ManagerSaveSlotTest, ALoadedSlotGoesOnToItsSavedRunAndAMissingOneDoesNot)
{
    m_manager->GetOptions().TryImportSave = 1;
    EXPECT_FALSE(m_manager->LoadPersistentGameData(3));
    EXPECT_TRUE(m_fixture.log.Contains("Cannot load GameState if PersistentData is missing!\n"));
    EXPECT_FALSE(m_fixture.log.Contains("Loading GameState 3")) << "no saved run without the slot's progress";
    EXPECT_EQ(m_manager->GetOptions().TryImportSave, 1) << "the import stays wanted";

    m_manager->GetPersistentGameData().Save(false);
    ASSERT_TRUE(m_manager->LoadPersistentGameData(3));
    EXPECT_TRUE(m_fixture.log.Contains("Loading GameState 3 from local folder!\n"));
    EXPECT_EQ(m_manager->GetOptions().TryImportSave, 0) << "a loaded slot needs no import";
}

TEST_F(ManagerSaveSlotTest, ErasingASlotEmptiesItAndKeepsTheLoadedOne)
{
    for (int slot : {1, 2})
    {
        m_manager->LoadPersistentGameData(slot);
        m_manager->GetPersistentGameData().IncreaseEventCounter(3, 10 * slot);
        m_manager->GetPersistentGameData().Save(false);
    }
    const std::filesystem::path run = m_fixture.m_save / "gamestate2.dat";
    { std::ofstream(run) << "run"; }
    const std::filesystem::path otherRun = m_fixture.m_save / "gamestate1.dat";
    { std::ofstream(otherRun) << "run"; }
    ASSERT_TRUE(m_manager->LoadPersistentGameData(1));

    m_manager->DeleteSaveSlot(2);
    EXPECT_EQ(m_manager->GetCurrentSaveSlot(), 1);
    EXPECT_EQ(m_manager->GetPersistentGameData().GetEventCounter(3), 10u);
    EXPECT_FALSE(std::filesystem::exists(run));
    EXPECT_TRUE(std::filesystem::exists(otherRun));
    ASSERT_TRUE(m_manager->LoadPersistentGameData(2)) << "the erased slot's file is still there, empty";
    EXPECT_EQ(m_manager->GetPersistentGameData().GetEventCounter(3), 0u);
}

} // namespace
