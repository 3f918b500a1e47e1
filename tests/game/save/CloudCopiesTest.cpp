/*
 * Exercises saving, loading and deleting a slot's run and rerun through the remote storage, with a
 * temporary folder standing behind it. One GameState writes and a second one with the same names
 * reads, so a comparison covers the whole trip through the stored file. Files are also planted,
 * damaged and inspected directly on disk, which separates what the storage did from what the
 * states report. The storage and its availability flag are global, so the fixture sets them up and
 * restores them around each test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "CapturedLog.h"
#include "Platform/RemoteStorage.h"
#include "RunStateFixture.h"
#include "TempDir.h"
#include "save/GameState.h"

namespace {

using ZIRK::Platform::g_RemoteStorage;
using ZIRK::Platform::SetRemoteStorageAvailable;

// A slot's run kept in the online services' stand-in: a folder "cloud/" in the save folder,
// beside the slot's local files.
class CloudCopiesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetRemoteStorageAvailable(true);
        ASSERT_TRUE(g_RemoteStorage.Init(m_dir.Path().c_str()));
        FillFixedRun(*m_state);
        Name(*m_state);
        Name(*m_loaded);
    }
    // The flag is global and one test switches it off, so it is restored here for the next. The
    // fixture's members are destroyed after TearDown, so the storage shuts down while m_dir still
    // exists.
    void TearDown() override
    {
        g_RemoteStorage.Shutdown();
        SetRemoteStorageAvailable(true);
    }
    // The run has different names locally and in the cloud, but the rerun is called
    // rerunstate1.dat in both places; only the folder tells them apart, hence the separate InCloud
    // and Local checks.
    void Name(GameState& state) const
    {
        state.RunPath = m_dir / "gamestate1.dat";
        state.RerunPath = m_dir / "rerunstate1.dat";
        state.CloudRunName = "hdp_gamestate1.dat";
        state.CloudRerunName = "rerunstate1.dat";
        state.CloudMode = true;
    }
    // Looks at the disk without going through g_RemoteStorage, so the answer does not depend on
    // the availability flag.
    bool InCloud(const std::string& name) const { return std::filesystem::exists(m_dir / ("cloud/" + name)); }
    bool Local(const std::string& name) const { return std::filesystem::exists(m_dir / name); }

    CapturedLog m_log;
    TempDir m_dir;
    std::unique_ptr<GameState> m_state = std::make_unique<GameState>();
    std::unique_ptr<GameState> m_loaded = std::make_unique<GameState>();
};

TEST_F(CloudCopiesTest, ASavedRunGoesToTheCloudAndReplacesOnlyTheCloudRerun)
{
    m_dir.WriteFile("cloud/rerunstate1.dat", "an ended run");
    m_dir.WriteFile("rerunstate1.dat", "the local rerun");
    ASSERT_TRUE(m_state->SaveCloud());
    EXPECT_TRUE(InCloud("hdp_gamestate1.dat"));
    EXPECT_FALSE(Local("gamestate1.dat")) << "nothing of a cloud save lands in the save folder";
    EXPECT_FALSE(InCloud("rerunstate1.dat")) << "a saved run replaces the slot's rerun";
    EXPECT_EQ(m_dir.ReadFile("rerunstate1.dat"), "the local rerun");
    ASSERT_TRUE(m_loaded->LoadCloud(0));
    ExpectSameRun(*m_state, *m_loaded);
    EXPECT_EQ(m_loaded->Version, 65u);
}

// A missing cloud copy does not make the load fall back to the slot's local run, and no .bad file
// appears because there was nothing to keep.
TEST_F(CloudCopiesTest, NoCloudCopyIsNoRunAndRemovesNothing)
{
    m_dir.WriteFile("gamestate1.dat", "a local run");
    EXPECT_FALSE(m_loaded->LoadCloud(0));
    EXPECT_TRUE(m_log.Contains("The cloud could not find or open hdp_gamestate1.dat. No Game State detected.\n"));
    EXPECT_FALSE(m_loaded->LoadRerunCloud(0, nullptr));
    EXPECT_TRUE(m_log.Contains("The cloud could not find or open rerunstate1.dat. No Rerun State detected.\n"));
    EXPECT_EQ(m_dir.ReadFile("gamestate1.dat"), "a local run");
    EXPECT_FALSE(InCloud("hdp_gamestate1.dat.bad"));
}

TEST_F(CloudCopiesTest, ADamagedCloudCopyIsKeptAsBadAndWaitsForTheNextSave)
{
    ASSERT_TRUE(m_state->SaveCloud());
    std::string bytes = m_dir.ReadFile("cloud/hdp_gamestate1.dat");
    // XOR with a non-zero mask changes the byte whatever its value, so the copy is certain to
    // differ from what was saved.
    bytes[bytes.size() / 2] ^= 0x20;
    m_dir.WriteFile("cloud/hdp_gamestate1.dat", bytes);
    EXPECT_FALSE(m_loaded->LoadCloud(0));
    EXPECT_TRUE(m_log.Contains("Bad Gamestate Offset")) << m_log.Text();
    EXPECT_TRUE(m_log.Contains("The cloud copy hdp_gamestate1.dat could not be read; it is kept as "
                               "hdp_gamestate1.dat.bad\n"));
    EXPECT_EQ(m_dir.ReadFile("cloud/hdp_gamestate1.dat.bad"), bytes);
    EXPECT_EQ(m_dir.ReadFile("cloud/hdp_gamestate1.dat"), bytes);
    EXPECT_EQ(m_loaded->Floor.RoomCount, 0) << "nothing of the damaged copy is kept";
    // The damaged copy still lies under its own name, so this save has to replace it before the
    // load can succeed.
    ASSERT_TRUE(m_state->SaveCloud());
    EXPECT_TRUE(m_loaded->LoadCloud(0));
}

// Deleting goes to the storage the owner keeps the slot in, and leaves the other alone.
TEST_F(CloudCopiesTest, DeletingTakesOnlyTheCopyOfTheSlotsOwnStorage)
{
    for (const bool cloud : {true, false})
    {
        SCOPED_TRACE(cloud ? "cloud" : "local");
        // Both passes need all four files, and the first pass deletes some of them, so they are
        // written anew each time.
        for (const char* name : {"cloud/hdp_gamestate1.dat", "cloud/rerunstate1.dat", "gamestate1.dat",
                                 "rerunstate1.dat"})
            m_dir.WriteFile(name, "kept");
        // CloudMode picks the storage. With true, the cloud run, the cloud rerun and the local run
        // go and the local rerun stays; with false, both local files go and both cloud files stay.
        m_state->CloudMode = cloud;
        m_state->Delete();
        m_state->DeleteRerun();
        EXPECT_EQ(InCloud("hdp_gamestate1.dat"), !cloud);
        EXPECT_EQ(InCloud("rerunstate1.dat"), !cloud);
        EXPECT_FALSE(Local("gamestate1.dat")) << "a run left in the folder from before the cloud goes with it";
        EXPECT_EQ(Local("rerunstate1.dat"), cloud);
    }
}

TEST_F(CloudCopiesTest, ARerunGoesToTheCloudAndComesBackAsARerun)
{
    // Cleared before saving, so the 1 found after loading comes from the rerun path and not from
    // the value set here.
    m_state->IsRerun = 0;
    ASSERT_TRUE(m_state->SaveRerunToCloud());
    EXPECT_TRUE(InCloud("rerunstate1.dat"));
    EXPECT_FALSE(Local("rerunstate1.dat"));
    ASSERT_TRUE(m_loaded->LoadRerunCloud(0, nullptr));
    EXPECT_EQ(m_loaded->IsRerun, 1);
    EXPECT_EQ(m_loaded->RunSeeds.StartSeed, m_state->RunSeeds.StartSeed);

    std::string bytes = m_dir.ReadFile("cloud/rerunstate1.dat");
    bytes[40] ^= 0x01;
    m_dir.WriteFile("cloud/rerunstate1.dat", bytes);
    EXPECT_FALSE(m_loaded->LoadRerunCloud(0, nullptr));
    EXPECT_TRUE(m_log.Contains("[warn] GameState File rerunstate1.dat: Checksum invalid!\n"));
    EXPECT_EQ(m_dir.ReadFile("cloud/rerunstate1.dat.bad"), bytes);
}

// A state larger than the first megabyte of the cloud file's buffer grows it and is stored whole.
TEST_F(CloudCopiesTest, AStateLargerThanTheFirstBufferIsStoredWhole)
{
    // With 100 rooms the stored state passes 1048576 bytes, which forces the buffer to grow in the
    // middle of a save. The load afterwards shows that the part written before the growth
    // survived.
    m_state->Floor.RoomCount = 100;
    ASSERT_TRUE(m_state->SaveCloud());
    EXPECT_TRUE(m_log.Contains("CloudFile::Write() exceeds buffer size, expanding buffer size. Previous Buffer "
                               "Size = 1048576"))
        << m_log.Text();
    EXPECT_GT(m_dir.ReadFile("cloud/hdp_gamestate1.dat").size(), 1048576u);
    ASSERT_TRUE(m_loaded->LoadCloud(0));
    EXPECT_EQ(m_loaded->Floor.RoomCount, 100);
}

TEST_F(CloudCopiesTest, WithoutTheClientNothingIsStored)
{
    // Switched off only after SetUp has initialised the storage, so the failures below come from
    // opening the files and not from a missing Init.
    SetRemoteStorageAvailable(false);
    EXPECT_FALSE(m_state->SaveCloud());
    EXPECT_TRUE(m_log.Contains("[warn] GameState::SaveCloud could not open hdp_gamestate1.dat for writing.\n"));
    EXPECT_FALSE(m_state->SaveRerunToCloud());
    EXPECT_TRUE(m_log.Contains("[warn] GameState::SaveRerunToCloud could not open rerunstate1.dat for writing.\n"));
    EXPECT_FALSE(m_loaded->LoadCloud(0));
    SetRemoteStorageAvailable(true);
    EXPECT_FALSE(InCloud("hdp_gamestate1.dat"));
}

} // namespace
