/*
 * Checks how save slots are loaded, saved, erased and protected when a run or a slot file is
 * refused. The tests work on real files in the fixture's save folder: they load a slot, write or
 * damage its files, load it again, and then compare the files, the log and the text on stderr. A
 * slot has two files, its progress and its saved run, and the run is looked for only when the
 * progress could be loaded. Remote storage is off except in the last test, which turns it on to
 * cover a run left in the local folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ManagerTestSupport.h"
#include "Platform/RemoteStorage.h"
#include "save/GameState.h"
#include "save/PersistentGameData.h"

namespace {

class ManagerSaveSlotTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ZIRK::Platform::SetRemoteStorageAvailable(false);
        // Dated copies of a slot carry this day in their names, so the tests can look for
        // 20261212.
        PersistentGameData::OverrideToday(20261212);
        m_manager = &m_fixture.Start();
    }
    void TearDown() override
    {
        PersistentGameData::OverrideToday(0);
        ZIRK::Platform::SetRemoteStorageAvailable(true);
    }

    // A saved run of slot 1 holding rooms of its floor (roomCount of them); its file's bytes.
    std::string SaveRunInSlot(int32_t roomCount)
    {
        // The path depends on the save folder, so the Manager must be running. With roomCount 0
        // the file is written and loads, but its floor cannot be restored.
        GameState run;
        run.RunPath = Manager::GetSlotFileName(Manager::SlotFile::GameState, 1, false);
        run.Floor.RoomCount = roomCount;
        // EXPECT and not ASSERT, which can only be used in a function that returns void.
        EXPECT_TRUE(run.Save());
        return m_fixture.m_save.ReadFile("gamestate1.dat");
    }

    ManagerFixture m_fixture;
    Manager* m_manager = nullptr;
};

TEST_F(ManagerSaveSlotTest, SlotLoadsFromTheSaveFolderWithoutTheCloud)
{
    // False also for a slot just created, although the slot is selected and its file is written.
    EXPECT_FALSE(m_manager->LoadPersistentGameData(2)) << "a new slot has no saved run to go on with";
    EXPECT_EQ(m_manager->GetCurrentSaveSlot(), 2);
    EXPECT_TRUE(std::filesystem::exists(m_fixture.m_save / "persistentgamedata2.dat"));

    m_manager->GetPersistentGameData().IncreaseEventCounter(3, 10);
    m_manager->GetPersistentGameData().Save(false);
    ASSERT_TRUE(m_manager->LoadPersistentGameData(2));
    EXPECT_EQ(m_manager->GetPersistentGameData().GetEventCounter(3), 10u);
    // The ten events counted above are enough for this achievement.
    EXPECT_TRUE(m_manager->GetPersistentGameData().IsAchievementUnlocked(28));
    EXPECT_TRUE(std::filesystem::exists(m_fixture.m_save / "20261212.persistentgamedata2.dat"));
    EXPECT_TRUE(m_fixture.log.Contains("Loading PersistentData 2 from local folder!\n"));
}

TEST_F(ManagerSaveSlotTest, ALoadedSlotGoesOnToItsSavedRunAndAMissingOneDoesNot)
{
    // Set by hand, to show that only a successful load clears it.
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
        // Slot 1 gets 10 and slot 2 gets 20, so the counter tells which slot is loaded.
        m_manager->GetPersistentGameData().IncreaseEventCounter(3, 10 * slot);
        m_manager->GetPersistentGameData().Save(false);
    }
    // Only the presence of the run files matters here. The inner braces close each stream, so the
    // file is written before the next step.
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

// The working folder holds no stage files, so no floor can be built: every start is refused.
TEST_F(ManagerSaveSlotTest, ARefusedRunLeavesTheSlotsSavedRunAsItWas)
{
    struct Case
    {
        const char* Name;
        // A plain function pointer is enough, as the lambdas below capture nothing.
        void (*Request)(Manager&);
    };
    const Case cases[] = {
        {"command line", [](Manager& m) { m.RequestDebugRunStart(1, 0, ""); }},
        {"new run", [](Manager& m) { m.RequestRunStart(0, 0, 0, Seeds()); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        m_manager->LoadPersistentGameData(1);
        const std::string saved = SaveRunInSlot(3);
        // Loaded again because the run was written behind the Manager's back; this load is what
        // finds it.
        ASSERT_TRUE(m_manager->LoadPersistentGameData(1));
        ASSERT_TRUE(m_manager->HasSavedRun());
        c.Request(*m_manager);
        // The request is only queued, and the start is tried and refused in this pass.
        m_manager->Update();
        ASSERT_TRUE(m_manager->IsRunRefused());
        // Leaving for the menu is where a run would be saved, so the file is compared only after
        // this.
        m_manager->RequestMenu(Manager::kTitleScreen, ZIRK::Graphics::Color(0, 0, 0, 1));
        m_manager->Update();
        // Compared inside EXPECT_TRUE, so a failure does not print the file's raw bytes.
        EXPECT_TRUE(m_fixture.m_save.ReadFile("gamestate1.dat") == saved) << "the refused run was saved over the slot";
        EXPECT_TRUE(m_fixture.log.Contains("The run is not saved: its floor was not built\n"));
    }
}

TEST_F(ManagerSaveSlotTest, ASavedRunWithoutARoomIsRefusedWithItsReason)
{
    m_manager->LoadPersistentGameData(1);
    const std::string saved = SaveRunInSlot(0);
    ASSERT_TRUE(m_manager->LoadPersistentGameData(1));
    ASSERT_TRUE(m_manager->HasSavedRun());
    // Started before the request, so that it catches what Update prints when it refuses the run.
    testing::internal::CaptureStderr();
    m_manager->RequestContinue();
    m_manager->Update();
    const std::string stderrText = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(m_manager->IsRunRefused());
    EXPECT_NE(stderrText.find("The saved run could not be continued: the saved floor holds no room"), std::string::npos)
        << stderrText;
    EXPECT_TRUE(m_fixture.log.Contains("The floor is not restored: the saved floor holds no room\n"));
    m_manager->RequestMenu(Manager::kTitleScreen, ZIRK::Graphics::Color(0, 0, 0, 1));
    m_manager->Update();
    EXPECT_TRUE(m_fixture.m_save.ReadFile("gamestate1.dat") == saved) << "the slot keeps the run it could not continue";
}

TEST_F(ManagerSaveSlotTest, AnOversizedSlotIsKeptAsBadBesideItsDatedCopy)
{
    ASSERT_FALSE(m_manager->LoadPersistentGameData(1));
    m_manager->GetPersistentGameData().IncreaseEventCounter(3, 10);
    m_manager->GetPersistentGameData().Save(true);
    const std::filesystem::path slot = m_fixture.m_save / "persistentgamedata1.dat";
    // Appends 20 MiB, that is 20 times 1048576 bytes. The stream is a temporary and closes at the
    // end of the statement, so the size read next is complete.
    std::ofstream(slot, std::ios::binary | std::ios::app) << std::string(20u << 20, 'x');
    const auto size = std::filesystem::file_size(slot);

    testing::internal::CaptureStderr();
    EXPECT_FALSE(m_manager->LoadPersistentGameData(1));
    const std::string said = testing::internal::GetCapturedStderr();
    // Marked as changed so that the save has something to write; even then it must leave the
    // refused file alone.
    m_manager->GetPersistentGameData().Dirty = true;
    m_manager->GetPersistentGameData().Save(true);

    EXPECT_EQ(std::filesystem::file_size(slot), size) << "the slot was replaced";
    ASSERT_TRUE(std::filesystem::exists(m_fixture.m_save / "persistentgamedata1.dat.bad"));
    EXPECT_EQ(std::filesystem::file_size(m_fixture.m_save / "persistentgamedata1.dat.bad"), size);
    EXPECT_NE(said.find("it is too large"), std::string::npos) << said;
    // The slash binds before the plus, so the full path is built first and then joined to the
    // text.
    EXPECT_NE(said.find("kept as " + m_fixture.m_save / "persistentgamedata1.dat.bad"), std::string::npos) << said;
    EXPECT_NE(said.find(m_fixture.m_save / "20261212.persistentgamedata1.dat"), std::string::npos) << said;
    EXPECT_TRUE(m_fixture.log.Contains("persistentgamedata1.dat.bad"));
}

TEST_F(ManagerSaveSlotTest, ARunRefusedForItsChecksumIsSaidOnTheTerminalAndKept)
{
    m_manager->LoadPersistentGameData(1);
    std::string run = SaveRunInSlot(3);
    // XOR with a value other than zero always changes the byte: 0x00 would become 0x5a. The length
    // stays the same, so only the contents are wrong.
    run[run.size() / 2] = static_cast<char>(run[run.size() / 2] ^ 0x5a);
    m_fixture.m_save.WriteFile("gamestate1.dat", run);

    testing::internal::CaptureStderr();
    // Still true, because the slot's progress is intact and only its run is refused.
    ASSERT_TRUE(m_manager->LoadPersistentGameData(1));
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(m_manager->HasSavedRun());
    EXPECT_NE(said.find("The saved run " + m_fixture.m_save / "gamestate1.dat" + " could not be read"), std::string::npos)
        << said;
    EXPECT_TRUE(m_fixture.m_save.ReadFile("gamestate1.dat.bad") == run) << "the refused run is kept whole";
}

} // namespace

TEST_F(ManagerSaveSlotTest, ARunSavedInTheFolderBeforeTheCloudIsContinuedAndGoesWhenItEnds)
{
    ZIRK::Platform::SetRemoteStorageAvailable(true);
    ASSERT_TRUE(ZIRK::Platform::g_RemoteStorage.Init(m_fixture.m_save.Path().c_str()));
    // The option joins the available, initialised storage before UseCloudSaves is asked.
    m_manager->GetOptions().CloudSaves = 1;
    ASSERT_TRUE(m_manager->UseCloudSaves());
    m_manager->LoadPersistentGameData(1);
    m_manager->GetPersistentGameData().IncreaseEventCounter(3, 1);
    m_manager->GetPersistentGameData().Save(false);
    // Written through the local path with no cloud name set, so the cloud holds no run for this
    // slot.
    SaveRunInSlot(3);
    ASSERT_TRUE(m_manager->LoadPersistentGameData(1));
    EXPECT_TRUE(m_manager->HasSavedRun()) << "the folder's run is offered while the cloud holds none";

    // Stands for the same run at its end, in cloud mode and with both names set. Delete has to
    // remove the folder's file too, or the next load would fall back to it and offer the run
    // again.
    GameState ended;
    ended.RunPath = Manager::GetSlotFileName(Manager::SlotFile::GameState, 1, false);
    ended.CloudRunName = Manager::GetSlotFileName(Manager::SlotFile::GameState, 1, true);
    ended.CloudMode = true;
    ended.Delete();
    EXPECT_FALSE(std::filesystem::exists(m_fixture.m_save / "gamestate1.dat"));
    ASSERT_TRUE(m_manager->LoadPersistentGameData(1));
    EXPECT_FALSE(m_manager->HasSavedRun()) << "an ended run is not offered again";
    // The storage is global and was started on this fixture's folder, so it is closed before the
    // fixture goes.
    ZIRK::Platform::g_RemoteStorage.Shutdown();
}
