/*
 * Runs LeaderboardManager on a remote storage rooted in a temporary directory. The fixture's
 * helpers issue a request and read m_results straight afterwards, so they depend on the callback
 * having run before the request returns. The tests cover which scores replace a stored one,
 * whether boards survive into a second manager, and what a switched-off storage refuses.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "CapturedLog.h"
#include "Platform/RemoteStorage.h"
#include "System/LeaderboardManager.h"
#include "TempDir.h"

namespace {

using ZIRK::System::LeaderboardEntry;
using ZIRK::System::LeaderboardInfo;
using ZIRK::System::LeaderboardManager;

// Filled by the callbacks through their user pointer. Entries starts at -1 so that an empty board,
// which reports 0, differs from no answer.
struct Results
{
    uint64_t Board = 0;
    int32_t Entries = -1;
    bool Changed = false;
    int32_t Score = 0;
    int32_t FirstDetail = 0;
};

class LeaderboardManagerTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(ZIRK::Platform::g_RemoteStorage.Init(m_dir.Path().c_str())); }
    void TearDown() override
    {
        // The switch is global and one test turns it off, so it is turned on again here before the
        // next test starts.
        ZIRK::Platform::SetRemoteStorageAvailable(true);
        ZIRK::Platform::g_RemoteStorage.Shutdown();
    }

    uint64_t Find(LeaderboardManager& boards, const char* name, int sortKind)
    {
        EXPECT_TRUE(boards.FindOrCreateLeaderboard(
            name, sortKind, [](const LeaderboardInfo* info, void* r) { static_cast<Results*>(r)->Board = info->Handle; },
            &m_results));
        return m_results.Board;
    }
    bool Upload(LeaderboardManager& boards, uint64_t board, int32_t score, int32_t detail)
    {
        // The first int is the detail and the other 14 are zero. 15 ints of 4 bytes make the 60
        // bytes the test sets with SetDetailsBytes.
        const int32_t details[15] = {detail};
        boards.UploadScore(board, score, details,
                           [](bool, bool changed, int32_t, int32_t, void* r) { static_cast<Results*>(r)->Changed = changed; },
                           &m_results);
        return m_results.Changed;
    }
    void Download(LeaderboardManager& boards, uint64_t board)
    {
        boards.DownloadEntries(board, 1, 10,
                               [](const LeaderboardEntry* entries, int32_t count, void* r) {
                                   Results& results = *static_cast<Results*>(r);
                                   results.Entries = count;
                                   // Without entries, Score and FirstDetail keep what an earlier
                                   // download left, so Entries has to be checked first.
                                   if (count > 0)
                                   {
                                       results.Score = entries[0].Score;
                                       std::memcpy(&results.FirstDetail, entries[0].Details, 4);
                                   }
                               },
                               &m_results);
    }

    CapturedLog m_log;
    TempDir m_dir;
    Results m_results;
};

TEST_F(LeaderboardManagerTest, OnlyABetterScoreReplacesTheStoredOne)
{
    LeaderboardManager boards;
    ASSERT_TRUE(boards.Init());
    boards.SetDetailsBytes(60);
    // Sort kind 1 keeps the higher score: 500 is stored, 400 is refused and 900 replaces it. Kind
    // 0 keeps the lower: 3000 gives way to 2400 but not to 3600.
    const uint64_t scores = Find(boards, "20261212_scores+", 1);
    const uint64_t times = Find(boards, "20261212_times+", 0);
    ASSERT_NE(scores, times);

    EXPECT_TRUE(Upload(boards, scores, 500, 7));
    EXPECT_FALSE(Upload(boards, scores, 400, 8));
    EXPECT_TRUE(Upload(boards, scores, 900, 9));
    Download(boards, scores);
    EXPECT_EQ(m_results.Entries, 1);
    EXPECT_EQ(m_results.Score, 900);
    EXPECT_EQ(m_results.FirstDetail, 9);

    EXPECT_TRUE(Upload(boards, times, 3000, 1));
    EXPECT_FALSE(Upload(boards, times, 3600, 2));
    EXPECT_TRUE(Upload(boards, times, 2400, 3));
    Download(boards, times);
    EXPECT_EQ(m_results.Score, 2400);

    // The boards live in the remote storage: another start of the game finds the scores.
    LeaderboardManager again;
    ASSERT_TRUE(again.Init());
    // Score still holds 2400 from the other board, so reading 900 proves that this download
    // answered.
    Download(again, Find(again, "20261212_scores+", 1));
    EXPECT_EQ(m_results.Score, 900);
}

TEST_F(LeaderboardManagerTest, SwitchedOffEveryRequestFails)
{
    ZIRK::Platform::SetRemoteStorageAvailable(false);
    LeaderboardManager boards;
    EXPECT_FALSE(boards.Init());
    EXPECT_FALSE(boards.FindOrCreateLeaderboard("20261212_scores+", 1, nullptr, nullptr));
    EXPECT_FALSE(boards.UploadScore(1, 5, nullptr, nullptr, nullptr));
    EXPECT_FALSE(boards.DownloadEntries(1, 1, 10, nullptr, nullptr));
    EXPECT_EQ(boards.GetUserName(), "");
}

} // namespace
