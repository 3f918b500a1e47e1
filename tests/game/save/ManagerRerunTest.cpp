/*
 * Checks when a finished run is kept as a rerun, and how reruns and saved runs take each other's
 * place in slot 1. The fixture runs a real Game with m_writer as the global Manager, and the tests
 * start a run, save it as a rerun or as a run, and look at the files that result. A second Manager
 * then loads the same slot to show what a later start would find. The global pointers and the save
 * path are shared state, set in SetUp and cleared in TearDown.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "BuildDir.h"
#include "CapturedLog.h"
#include "Filesys/FileManager.h"
#include "Platform/RemoteStorage.h"
#include "TempDir.h"
#include "animation/AnmCache.h"
#include "app/Game.h"
#include "app/Manager.h"
#include "app/SaveDataPaths.h"
#include "player/Entity_Player.h"
#include "save/GameState.h"

namespace {

// The index in Achievements that decides whether SaveRerunState leaves a file behind.
constexpr int32_t kRerunAchievement = 337;

Seeds SeedsFrom(uint32_t start)
{
    Seeds seeds;
    seeds.InitFromStartSeed(start);
    return seeds;
}

// A Game and the Manager of save slot 1 in a fresh save folder; the run plays in the Manager's
// game state, as the program runs it.
class ManagerRerunTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::snprintf(SaveDataPath, sizeof(SaveDataPath), "%s", m_save.Path().c_str());
        ZIRK::Filesys::g_FileManager.SetResourceRoot((BuildDir() + "/resources/").c_str());
        g_Manager = &m_writer;
        g_Game = &m_game;
        m_game.Load();
        m_writer.LoadPersistentGameData(1);
        m_writer.GetPersistentGameData().Save(false);
        m_writer.EnterGameState();
    }
    void TearDown() override
    {
        // This runs after every test, though only the cloud test starts the storage.
        ZIRK::Platform::g_RemoteStorage.Shutdown();
        m_game.Exit(false);
        m_game.GetPlayerManager().RemoveAllPlayers();
        // m_writer and m_game go with the fixture, so the globals must not keep pointing at them
        // when the next test begins.
        g_Game = nullptr;
        g_Manager = nullptr;
        SaveDataPath[0] = '\0';
        // The game's sprites go before the graphics they hold outlive it at the program's exit.
        g_AnmCache.Shutdown();
        ZIRK::Filesys::g_FileManager.Clear();
    }
    static std::string FileOf(::Manager::SlotFile file)
    {
        return ::Manager::GetSlotFileName(file, 1, false);
    }
    // A slot's progress that has earned reruns or not, saved as the player leaves it.
    void EarnReruns(bool earned)
    {
        m_writer.GetPersistentGameData().EditRecord().Achievements[kRerunAchievement] = earned ? 1 : 0;
        m_writer.GetPersistentGameData().Dirty = true;
        m_writer.GetPersistentGameData().Save(false);
    }
    // What a later start of the program finds in slot 1, outside any run.
    std::unique_ptr<::Manager> Reader()
    {
        // The new Manager is the global one only while it loads; the writer is then put back, so
        // the running game keeps its own Manager. The caller owns the result.
        auto reader = std::make_unique<::Manager>();
        g_Manager = reader.get();
        reader->LoadPersistentGameData(1);
        g_Manager = &m_writer;
        return reader;
    }

    CapturedLog m_log;
    // Members are destroyed in reverse order, so the folder's object outlives the Manager and the
    // Game that save into it.
    TempDir m_save;
    ::Manager m_writer;
    Game m_game;
};

TEST_F(ManagerRerunTest, AnEndedRunIsKeptForARerunOnlyWhereTheSlotHasEarnedIt)
{
    for (const bool earned : {false, true})
    {
        SCOPED_TRACE(earned ? "earned" : "not earned");
        // A file left by an earlier pass would be taken for this pass's result.
        std::filesystem::remove(FileOf(::Manager::SlotFile::RerunState));
        EarnReruns(earned);
        ASSERT_TRUE(m_game.StartNewRun(0, 0, 1, SeedsFrom(4242)));
        // Taken while the run still exists, before Exit, to compare with what the reader finds.
        const uint32_t startSeed = m_game.GetSeeds().StartSeed;
        m_writer.SaveRerunState();
        ASSERT_EQ(std::filesystem::exists(FileOf(::Manager::SlotFile::RerunState)), earned);
        // As the run's end does: the run itself can no longer be continued.
        m_writer.DeleteGameState();
        m_game.Exit(false);

        const std::unique_ptr<::Manager> reader = Reader();
        EXPECT_EQ(reader->HasRerunState(), earned);
        EXPECT_EQ(reader->HasSavedRun(), earned) << "a rerun is still a state to continue";
        if (!earned)
            continue;
        const GameState& state = reader->GetGameState();
        EXPECT_EQ(state.IsRerun, 1);
        EXPECT_EQ(state.Difficulty, 1);
        EXPECT_EQ(state.RunSeeds.StartSeed, startSeed);
        EXPECT_EQ(state.Player.Hearts, state.Player.MaxHearts) << "refilled for the new attempt";
    }
}

TEST_F(ManagerRerunTest, ARunStartedFromARerunLeavesTheFirstAttemptsRerunAlone)
{
    EarnReruns(true);
    ASSERT_TRUE(m_game.StartNewRun(0, 0, 0, SeedsFrom(777)));
    m_writer.SaveRerunState();
    m_writer.DeleteGameState();
    m_game.Exit(false);
    const std::unique_ptr<::Manager> reader = Reader();
    ASSERT_TRUE(reader->HasRerunState());
    // The state is copied out and the file removed, so that a file found after the second
    // SaveRerunState could only be a new one.
    auto rerun = std::make_unique<GameState>();
    *rerun = reader->GetGameState();
    std::filesystem::remove(FileOf(::Manager::SlotFile::RerunState));

    ASSERT_TRUE(m_game.ContinueRerun(*rerun));
    m_game.GetPlayer(0)->AddCollectible(3);
    m_writer.SaveRerunState();
    EXPECT_FALSE(std::filesystem::exists(FileOf(::Manager::SlotFile::RerunState)));
    EXPECT_EQ(m_writer.GetGameState().IsRerun, 1) << "the attempt was filled in, and known as a rerun";
}

TEST_F(ManagerRerunTest, SavingARunReplacesTheSlotsRerun)
{
    EarnReruns(true);
    ASSERT_TRUE(m_game.StartNewRun(0, 0, 0, SeedsFrom(99)));
    m_writer.SaveRerunState();
    ASSERT_TRUE(std::filesystem::exists(FileOf(::Manager::SlotFile::RerunState)));
    m_writer.SaveGameState();
    EXPECT_FALSE(std::filesystem::exists(FileOf(::Manager::SlotFile::RerunState)));
    EXPECT_TRUE(std::filesystem::exists(FileOf(::Manager::SlotFile::GameState)));

    const std::unique_ptr<::Manager> reader = Reader();
    // A saved run and a rerun both count for HasSavedRun; HasRerunState and IsRerun tell them
    // apart.
    EXPECT_TRUE(reader->HasSavedRun());
    EXPECT_FALSE(reader->HasRerunState());
    EXPECT_EQ(reader->GetGameState().IsRerun, 0);
}

// With the cloud switch on and the online services' stand-in running, the slot's progress,
// its saved run and its rerun go to the stand-in's folder, and a later start finds them there.
TEST_F(ManagerRerunTest, ASlotKeptInTheCloudSavesAndLoadsItsRunThere)
{
    ZIRK::Platform::SetRemoteStorageAvailable(true);
    // The storage is given the test's save folder and keeps its files in the cloud folder under
    // it, where the checks below look.
    ASSERT_TRUE(ZIRK::Platform::g_RemoteStorage.Init(m_save.Path().c_str()));
    m_writer.GetOptions().CloudSaves = 1;
    ASSERT_TRUE(m_writer.UseCloudSaves());
    // SetUp loaded this slot before the switch was on, so it is loaded again to come from the
    // cloud.
    m_writer.LoadPersistentGameData(1);
    EXPECT_TRUE(m_log.Contains("Loading PersistentData 1 from the cloud!\n"));
    EarnReruns(true);
    ASSERT_TRUE(m_game.StartNewRun(0, 0, 0, SeedsFrom(4242)));
    m_writer.SaveRerunState();
    EXPECT_TRUE(std::filesystem::exists(m_save / "cloud/rerunstate1.dat"));
    m_writer.SaveGameState();
    EXPECT_TRUE(std::filesystem::exists(m_save / "cloud/hdp_gamestate1.dat"));
    EXPECT_TRUE(std::filesystem::exists(m_save / "cloud/hdp_persistentgamedata1.dat"));
    EXPECT_FALSE(std::filesystem::exists(m_save / "cloud/rerunstate1.dat")) << "the saved run replaced the rerun";
    EXPECT_FALSE(std::filesystem::exists(FileOf(::Manager::SlotFile::GameState))) << "nothing in the save folder";
    const uint32_t startSeed = m_game.GetSeeds().StartSeed;

    // Reader cannot serve here: it loads the slot before a caller could switch CloudSaves on, and
    // the new Manager needs that option first.
    auto reader = std::make_unique<::Manager>();
    g_Manager = reader.get();
    reader->GetOptions().CloudSaves = 1;
    reader->LoadPersistentGameData(1);
    g_Manager = &m_writer;
    EXPECT_TRUE(m_log.Contains("Loading GameState 1 from the cloud!\n"));
    EXPECT_TRUE(reader->HasSavedRun());
    EXPECT_FALSE(reader->HasRerunState());
    EXPECT_EQ(reader->GetGameState().RunSeeds.StartSeed, startSeed);

    // Deletion has to follow the same switch as saving, or a finished run would still be offered
    // from the cloud.
    m_writer.DeleteGameState();
    EXPECT_FALSE(std::filesystem::exists(m_save / "cloud/hdp_gamestate1.dat"));
}

} // namespace
