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
#include "save/RunStateFile.h"

namespace {

using Result = RunStateFile::LoadResult;

class RunStateStorageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ZIRK::Filesys::g_SaveDataManager.SetWritable(true);
        FillFixedRun(*m_state);
    }
    std::string RunPath() const { return m_dir / "gamestate1.dat"; }
    std::string Neighbour() const { return m_dir / "persistentgamedata1.dat"; }

    CapturedLog m_log;
    TempDir m_dir;
    std::unique_ptr<GameState> m_state = std::make_unique<GameState>();
    std::unique_ptr<GameState> m_loaded = std::make_unique<GameState>();
};

TEST_F(RunStateStorageTest, ASavedRunLoadsBackAndNoFileMeansNoRun)
{
    EXPECT_EQ(RunStateFile::Load(RunPath(), *m_loaded, 0), Result::Missing);
    ASSERT_TRUE(RunStateFile::Save(RunPath(), *m_state));
    EXPECT_FALSE(std::filesystem::exists(RunPath() + ".tmp")) << "no temporary file is left behind";
    ASSERT_EQ(RunStateFile::Load(RunPath(), *m_loaded, 0), Result::Loaded);
    ExpectSameRun(*m_state, *m_loaded);
}

TEST_F(RunStateStorageTest, ADamagedFileIsKeptAsBadAndTheSlotsOtherFilesStayAsTheyWere)
{
    m_dir.WriteFile("persistentgamedata1.dat", "progress");
    ASSERT_TRUE(RunStateFile::Save(RunPath(), *m_state));
    std::string bytes = m_dir.ReadFile("gamestate1.dat");
    bytes[bytes.size() / 2] ^= 0x20;
    m_dir.WriteFile("gamestate1.dat", bytes);

    EXPECT_EQ(RunStateFile::Load(RunPath(), *m_loaded, 0), Result::Refused);
    EXPECT_TRUE(m_log.Contains("could not be read; a copy of it is kept as")) << m_log.Text();
    EXPECT_EQ(m_dir.ReadFile("gamestate1.dat.bad"), bytes);
    EXPECT_EQ(m_dir.ReadFile("gamestate1.dat"), bytes) << "the file waits for the next save";
    EXPECT_EQ(m_dir.ReadFile("persistentgamedata1.dat"), "progress");
    EXPECT_EQ(m_loaded->Floor.RoomCount, 0) << "nothing of the damaged file is kept";
    ASSERT_TRUE(RunStateFile::Save(RunPath(), *m_state));
    EXPECT_EQ(RunStateFile::Load(RunPath(), *m_loaded, 0), Result::Loaded);
    EXPECT_EQ(m_dir.ReadFile("gamestate1.dat.bad"), bytes);
}

// A save killed at any moment leaves the old run or the new one, never a mix of them.
TEST_F(RunStateStorageTest, KillingTheProcessWhileItSavesLeavesAWholeRun)
{
    constexpr int32_t kOldFrame = 1000;
    constexpr int kKills = 40;
    m_state->FrameCount = kOldFrame;
    ASSERT_TRUE(RunStateFile::Save(RunPath(), *m_state));
    std::mt19937 random(20261214);
    std::uniform_int_distribution<int> delay(0, 15000);
    for (int kill = 0; kill < kKills; ++kill)
    {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0)
        {
            for (int32_t frame = kOldFrame + 1;; ++frame)
            {
                m_state->FrameCount = frame;
                RunStateFile::Save(RunPath(), *m_state);
            }
        }
        usleep(static_cast<useconds_t>(delay(random)));
        ::kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        ASSERT_EQ(RunStateFile::Load(RunPath(), *m_loaded, 0), Result::Loaded) << "after kill " << kill;
        EXPECT_GE(m_loaded->FrameCount, kOldFrame);
        m_state->FrameCount = m_loaded->FrameCount;
        ExpectSameRun(*m_state, *m_loaded);
    }
}

} // namespace
