/*
 * Saved runs are checked against real files in a temporary directory. The fixture fills one fixed
 * run in m_state, which the tests save, and loads it through the separate m_loaded, so whatever
 * matches there has come through the file. The tests cover the round trip, damaged files and their
 * .bad copies, reruns, missing file names, and a process killed in the middle of saving. Two
 * further tests call SaveFileBytes directly, for its copy to .bad and its size limit.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "CapturedLog.h"
#include "RunStateFixture.h"
#include "TempDir.h"
#include "save/GameState.h"
#include "save/SaveFileBytes.h"

namespace {

class RunStateStorageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ZIRK::Filesys::g_SaveDataManager.SetWritable(true);
        FillFixedRun(*m_state);
        // Both paths are set after the fill, so nothing it writes can replace them; Save and the
        // two delete calls refuse to work without a path.
        m_state->RunPath = RunPath();
        m_state->RerunPath = m_dir / "rerunstate1.dat";
    }
    std::string RunPath() const { return m_dir / "gamestate1.dat"; }
    std::string Neighbour() const { return m_dir / "persistentgamedata1.dat"; }

    // Members are destroyed in reverse order: both states go before the directory, and the log
    // capture ends last.
    CapturedLog m_log;
    TempDir m_dir;
    std::unique_ptr<GameState> m_state = std::make_unique<GameState>();
    std::unique_ptr<GameState> m_loaded = std::make_unique<GameState>();
};

TEST_F(RunStateStorageTest, ASavedRunLoadsBackAndNoFileMeansNoRun)
{
    EXPECT_FALSE(m_loaded->Load(RunPath(), 0));
    EXPECT_FALSE(std::filesystem::exists(RunPath() + ".bad")) << "no file is no damaged file";
    // The rerun file must exist before the save, or the check that it is gone would pass without
    // the save doing anything.
    m_dir.WriteFile("rerunstate1.dat", "an ended run");
    ASSERT_TRUE(m_state->Save());
    EXPECT_FALSE(std::filesystem::exists(RunPath() + ".tmp")) << "no temporary file is left behind";
    EXPECT_FALSE(std::filesystem::exists(m_state->RerunPath)) << "a saved run replaces the slot's rerun";
    ASSERT_TRUE(m_loaded->Load(RunPath(), 0));
    EXPECT_EQ(m_loaded->RunPath, RunPath());
    ExpectSameRun(*m_state, *m_loaded);
    // Delete takes its path from RunPath, which the load has just filled in.
    m_loaded->Delete();
    EXPECT_FALSE(std::filesystem::exists(RunPath()));
    EXPECT_EQ(m_loaded->Floor.RoomCount, 0) << "a deleted run is cleared too";
}

TEST_F(RunStateStorageTest, ADamagedFileIsKeptAsBadAndTheSlotsOtherFilesStayAsTheyWere)
{
    m_dir.WriteFile("persistentgamedata1.dat", "progress");
    ASSERT_TRUE(m_state->Save());
    std::string bytes = m_dir.ReadFile("gamestate1.dat");
    // Flipping one bit keeps the file's length, so the damage can only be noticed from the
    // content.
    bytes[bytes.size() / 2] ^= 0x20;
    m_dir.WriteFile("gamestate1.dat", bytes);

    EXPECT_FALSE(m_loaded->Load(RunPath(), 0));
    EXPECT_TRUE(m_log.Contains("could not be read; a copy of it is kept as")) << m_log.Text();
    EXPECT_EQ(m_dir.ReadFile("gamestate1.dat.bad"), bytes);
    EXPECT_EQ(m_dir.ReadFile("gamestate1.dat"), bytes) << "the file waits for the next save";
    EXPECT_EQ(m_dir.ReadFile("persistentgamedata1.dat"), "progress");
    EXPECT_EQ(m_loaded->Floor.RoomCount, 0) << "nothing of the damaged file is kept";
    ASSERT_TRUE(m_state->Save());
    EXPECT_TRUE(m_loaded->Load(RunPath(), 0));
    EXPECT_EQ(m_dir.ReadFile("gamestate1.dat.bad"), bytes);
}

TEST_F(RunStateStorageTest, TheRerunFileIsSavedLoadedKeptWhenDamagedAndDeleted)
{
    const std::string rerun = m_state->RerunPath;
    EXPECT_FALSE(m_loaded->LoadRerun(rerun, 0, nullptr));
    EXPECT_FALSE(std::filesystem::exists(rerun + ".bad")) << "no file is no damaged file";
    // Cleared first, so the 1 expected after loading comes from the rerun save or load and not
    // from the fill.
    m_state->IsRerun = 0;
    ASSERT_TRUE(m_state->SaveRerun());
    ASSERT_TRUE(m_loaded->LoadRerun(rerun, 0, nullptr));
    EXPECT_EQ(m_loaded->RerunPath, rerun);
    EXPECT_EQ(m_loaded->IsRerun, 1);
    EXPECT_EQ(m_loaded->RunSeeds.StartSeed, m_state->RunSeeds.StartSeed);

    std::string bytes = m_dir.ReadFile("rerunstate1.dat");
    bytes[bytes.size() / 2] ^= 0x20;
    m_dir.WriteFile("rerunstate1.dat", bytes);
    // m_loaded still holds the rerun loaded above, so the empty history below shows that a failed
    // load clears earlier content.
    EXPECT_FALSE(m_loaded->LoadRerun(rerun, 0, nullptr));
    EXPECT_EQ(m_dir.ReadFile("rerunstate1.dat.bad"), bytes);
    EXPECT_TRUE(m_loaded->History.empty()) << "nothing of the damaged file is kept";

    m_loaded->DeleteRerun();
    EXPECT_FALSE(std::filesystem::exists(rerun));
    EXPECT_TRUE(std::filesystem::exists(rerun + ".bad"));
}

TEST_F(RunStateStorageTest, WithoutItsFileNameNothingIsWrittenOrRemoved)
{
    auto state = std::make_unique<GameState>();
    EXPECT_FALSE(state->Save());
    EXPECT_TRUE(m_log.Contains("[warn] GameState::Save: no filename specified.\n"));
    state->Delete();
    EXPECT_TRUE(m_log.Contains("[warn] GameState::Delete: no filename specified.\n"));
    state->DeleteRerun();
    EXPECT_TRUE(m_log.Contains("[warn] GameState::DeleteRerun: no filename specified.\n"));
    EXPECT_TRUE(std::filesystem::is_empty(m_dir.Path()));
}

// A save killed at any moment leaves the old run or the new one, never a mix of them.
TEST_F(RunStateStorageTest, KillingTheProcessWhileItSavesLeavesAWholeRun)
{
    constexpr int32_t kOldFrame = 1000;
    constexpr int kKills = 40;
    m_state->FrameCount = kOldFrame;
    // A whole file must exist before the first fork, since a child may be killed before it has
    // saved once.
    ASSERT_TRUE(m_state->Save());
    std::mt19937 random(20261214);
    std::uniform_int_distribution<int> delay(0, 15000);
    for (int kill = 0; kill < kKills; ++kill)
    {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0)
        {
            // The child works on its own copy of m_state and never leaves this loop, so it cannot
            // reach the fixture's teardown and remove the shared directory.
            for (int32_t frame = kOldFrame + 1;; ++frame)
            {
                m_state->FrameCount = frame;
                m_state->Save();
            }
        }
        usleep(static_cast<useconds_t>(delay(random)));
        ::kill(child, SIGKILL);
        // Waiting until the child is gone ensures that nothing is still writing when the file is
        // loaded.
        waitpid(child, nullptr, 0);
        ASSERT_TRUE(m_loaded->Load(RunPath(), 0)) << "after kill " << kill;
        // Each child starts again at 1001, so the frame may drop from one kill to the next; only
        // the first saved frame is a lower bound.
        EXPECT_GE(m_loaded->FrameCount, kOldFrame);
        m_state->FrameCount = m_loaded->FrameCount;
        ExpectSameRun(*m_state, *m_loaded);
    }
}

// A file too large to hold is kept by copying it block by block; each copy closes what it opened.
TEST(SaveFileBytesTest, KeepingAFileWithoutItsBytesCopiesItWholeAndClosesItsFiles)
{
    TempDir dir;
    // The i / 251 term keeps the pattern from repeating every 256 bytes: byte 0 is 0 and byte 256
    // is 1, so misplaced blocks show up.
    std::string content(200 * 1024, '\0');
    for (size_t i = 0; i < content.size(); ++i)
        content[i] = static_cast<char>(i * 7 + i / 251);
    dir.WriteFile("slot.dat", content);
    const auto openFiles = [] {
        // The iterator's own descriptor is counted too, but equally in both counts, so it cancels
        // out.
        return std::distance(std::filesystem::directory_iterator("/proc/self/fd"), std::filesystem::directory_iterator());
    };
    const auto before = openFiles();
    // Repeating the copy lets a descriptor left open add up, and makes later copies replace an
    // existing .bad file.
    for (int copy = 0; copy < 8; ++copy)
        SaveFileBytes::KeepAsBad(dir / "slot.dat", {});
    EXPECT_EQ(openFiles(), before);
    EXPECT_EQ(dir.ReadFile("slot.dat.bad"), content);
    EXPECT_FALSE(std::filesystem::exists(dir / "slot.dat.bad.tmp"));
}

TEST(SaveFileBytesTest, AFileOfTheLargestSizeIsReadAndOneByteMoreIsRefused)
{
    TempDir dir;
    dir.WriteFile("slot.dat", std::string(100, 'x'));
    const struct
    {
        size_t MaxSize;
        bool Read;
    } cases[] = {{100, true}, {99, false}};
    for (const auto& c : cases)
    {
        std::vector<uint8_t> bytes;
        // Starts as true so that the false expected below has to be written by Read, even when it
        // refuses the file for its size.
        bool missing = true;
        EXPECT_EQ(SaveFileBytes::Read(dir / "slot.dat", bytes, missing, c.MaxSize), c.Read) << c.MaxSize;
        EXPECT_FALSE(missing);
        EXPECT_EQ(bytes.size(), c.Read ? 100u : 0u) << c.MaxSize;
    }
}

} // namespace
