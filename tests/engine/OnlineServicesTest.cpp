/*
 * Drives leaderboards, shared files and achievements through an online client that keeps its data
 * in a temporary directory. A request only queues work; its callback runs when
 * RunOnlineClientCallbacks is called, which stands for a later frame. The fixture's helpers
 * therefore issue a request, pump once and read m_results, while tests about timing pump by hand.
 * Stopping the client and starting it on the same directory acts as a restart of the game. The
 * trophy and shared file managers are global, so what they hold can outlast a single test.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "CapturedLog.h"
#include "Platform/LocalUserStatistics.h"
#include "Platform/OnlineClient.h"
#include "Platform/RemoteStorage.h"
#include "System/LeaderboardManager.h"
#include "System/TrophyManager.h"
#include "System/UgcManager.h"
#include "TempDir.h"

namespace {

using ZIRK::Platform::RunOnlineClientCallbacks;
using ZIRK::System::LeaderboardEntry;
using ZIRK::System::LeaderboardInfo;
using ZIRK::System::LeaderboardManager;

// The counters show whether a callback ran at all, which the other fields cannot, since they keep
// the values of an earlier answer.
struct Results
{
    int Finds = 0;
    uint64_t Board = 0;
    std::string BoardName;
    int Uploads = 0;
    bool Changed = false;
    int Downloads = 0;
    int32_t Entries = -1;
    LeaderboardEntry First;
    int Attaches = 0;
    bool Attached = false;
};

class OnlineServicesTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(ZIRK::Platform::StartOnlineClient(m_dir.Path().c_str())); }
    void TearDown() override
    {
        // Storage is made available again for the next test, and the global trophy manager forgets
        // the statistics it received from this client.
        ZIRK::Platform::SetRemoteStorageAvailable(true);
        ZIRK::Platform::StopOnlineClient();
        ZIRK::System::g_TrophyManager.Reset();
    }

    static void OnFind(const LeaderboardInfo* info, void* r)
    {
        Results& results = *static_cast<Results*>(r);
        ++results.Finds;
        // A null info is recorded as board 0 with an empty name, so a failed find does not leave
        // the previous handle behind.
        results.Board = info != nullptr ? info->Handle : 0;
        results.BoardName = info != nullptr ? info->Name : "";
    }
    static void OnUpload(bool, bool changed, int32_t, int32_t, void* r)
    {
        ++static_cast<Results*>(r)->Uploads;
        static_cast<Results*>(r)->Changed = changed;
    }
    static void OnDownload(const LeaderboardEntry* entries, int32_t count, void* r)
    {
        Results& results = *static_cast<Results*>(r);
        ++results.Downloads;
        results.Entries = count;
        // First changes only when there is an entry. After an empty answer it still shows the
        // previous download, so Entries has to be read with it.
        if (count > 0)
            results.First = entries[0];
    }
    static void OnAttach(bool success, void* r)
    {
        ++static_cast<Results*>(r)->Attaches;
        static_cast<Results*>(r)->Attached = success;
    }

    uint64_t Find(LeaderboardManager& boards, const char* name, int sortKind)
    {
        EXPECT_TRUE(boards.FindOrCreateLeaderboard(name, sortKind, &OnFind, &m_results));
        // One pump is enough to deliver the answer, because the helper has just one find waiting.
        RunOnlineClientCallbacks();
        return m_results.Board;
    }
    bool Upload(LeaderboardManager& boards, uint64_t board, int32_t score, int32_t detail)
    {
        // 64 ints make 256 bytes, well above the 60 that these tests ask for at most. Only the
        // first int is non-zero.
        const int32_t details[64] = {detail};
        EXPECT_TRUE(boards.UploadScore(board, score, details, &OnUpload, &m_results));
        RunOnlineClientCallbacks();
        return m_results.Changed;
    }
    // Returns a reference to the shared results, which the next request overwrites; copy what has
    // to last longer.
    const Results& Download(LeaderboardManager& boards, uint64_t board, int32_t first = 1, int32_t last = 10)
    {
        EXPECT_TRUE(boards.DownloadEntries(board, first, last, &OnDownload, &m_results));
        RunOnlineClientCallbacks();
        return m_results;
    }

    CapturedLog m_log;
    TempDir m_dir;
    Results m_results;
};

TEST_F(OnlineServicesTest, OnlyABetterScoreReplacesTheStoredOne)
{
    LeaderboardManager boards;
    ASSERT_TRUE(boards.Init());
    boards.SetDetailsBytes(60);
    const uint64_t scores = Find(boards, "20261212_scores+", 1);
    const uint64_t times = Find(boards, "20261212_times+", 0);
    ASSERT_NE(scores, times);

    EXPECT_TRUE(Upload(boards, scores, 500, 7));
    EXPECT_FALSE(Upload(boards, scores, 400, 8));
    EXPECT_TRUE(Upload(boards, scores, 900, 9));
    Download(boards, scores);
    EXPECT_EQ(m_results.Entries, 1);
    EXPECT_EQ(m_results.First.Score, 900);
    // The details are replaced together with the score: 9 came with 900, where 7 had come with
    // 500.
    EXPECT_EQ(m_results.First.Details[0], 9);

    EXPECT_TRUE(Upload(boards, times, 3000, 1));
    EXPECT_FALSE(Upload(boards, times, 3600, 2));
    EXPECT_TRUE(Upload(boards, times, 2400, 3));
    EXPECT_EQ(Download(boards, times).First.Score, 2400);

    // The boards live in the remote storage: another start of the game finds the scores.
    LeaderboardManager again;
    ASSERT_TRUE(again.Init());
    EXPECT_EQ(Download(again, Find(again, "20261212_scores+", 1)).First.Score, 900);
}

TEST_F(OnlineServicesTest, RequestsAnswerOnALaterFrameAndANewOneReplacesTheWaitingOne)
{
    LeaderboardManager boards;
    ASSERT_TRUE(boards.Init());
    ASSERT_TRUE(boards.FindOrCreateLeaderboard("first", 1, &OnFind, &m_results));
    // Only one find can wait at a time. The second takes the place of the first, whose callback
    // never runs, so two pumps give one answer in total.
    ASSERT_TRUE(boards.FindOrCreateLeaderboard("second", 1, &OnFind, &m_results));
    EXPECT_EQ(m_results.Finds, 0) << "nothing answers inside the request";
    RunOnlineClientCallbacks();
    EXPECT_EQ(m_results.Finds, 1);
    EXPECT_EQ(m_results.BoardName, "second");
    RunOnlineClientCallbacks();
    EXPECT_EQ(m_results.Finds, 1);
}

TEST_F(OnlineServicesTest, DownloadsByRangeAroundTheUserAndAmongFriends)
{
    LeaderboardManager boards;
    ASSERT_TRUE(boards.Init());
    boards.SetDetailsBytes(8);
    const uint64_t board = Find(boards, "board", 1);
    // Entries starts at -1, so a 0 here shows that the callback ran and found nothing.
    EXPECT_EQ(Download(boards, board).Entries, 0) << "an empty board";
    Upload(boards, board, 50, 3);

    struct Case
    {
        int32_t First;
        int32_t Last;
        int32_t Entries;
    };
    // The only entry has rank 1. The range 1..1 holds it, 2..10 begins after it and -5..0 ends
    // before it; ranges outside the board are answered with no entries, not refused.
    for (const Case& c : {Case{1, 1, 1}, Case{2, 10, 0}, Case{-5, 0, 0}})
        EXPECT_EQ(Download(boards, board, c.First, c.Last).Entries, c.Entries) << c.First << ".." << c.Last;

    // Asking for more neighbours than the board holds still returns just the user's own entry.
    for (int32_t n : {1, 2, 9})
    {
        ASSERT_TRUE(boards.DownloadEntriesAroundUser(board, n, &OnDownload, &m_results));
        RunOnlineClientCallbacks();
        EXPECT_EQ(m_results.Entries, 1) << n;
        EXPECT_TRUE(m_results.First.IsCurrentUser);
    }
    // The friends list includes the user, so a board with only their score gives one entry.
    ASSERT_TRUE(boards.DownloadFriendEntries(board, &OnDownload, &m_results));
    RunOnlineClientCallbacks();
    EXPECT_EQ(m_results.Entries, 1);
    EXPECT_EQ(m_results.First.Name, boards.GetUserName());
    // Without this, the comparison above would also pass if both names were empty.
    EXPECT_FALSE(m_results.First.Name.empty());

    // Details past what was uploaded read as zero when more are asked for.
    boards.SetDetailsBytes(60);
    Download(boards, board);
    // The size is the one asked for, 60, and not the 8 bytes in force at the upload.
    EXPECT_EQ(m_results.First.DetailsSize, 60);
    EXPECT_EQ(m_results.First.Details[0], 3);
    EXPECT_EQ(m_results.First.Details[8], 0);
}

TEST_F(OnlineServicesTest, AvatarsCarryTheirSizeAndReachTheProgramsHook)
{
    // The hook is a lambda without captures and has no user pointer, so its counter must be
    // static. It is set to 0 again in case the test is repeated in one process.
    static int hooked = 0;
    hooked = 0;
    LeaderboardManager boards;
    ASSERT_TRUE(boards.Init());
    // Counts only entries that carry a picture, so with avatars switched off the count stays at 1
    // whether or not the hook is called.
    boards.SetAvatarHook([](LeaderboardEntry& entry) { hooked += entry.Avatar.empty() ? 0 : 1; });
    const uint64_t board = Find(boards, "board", 1);
    Upload(boards, board, 5, 0);
    // Copied, because the later download replaces First.
    const std::vector<uint8_t> avatar = Download(boards, board).First.Avatar;
    // Two 16-bit numbers for width and height come first, then 32 x 32 pixels of 4 bytes: 4 + 4096
    // = 4100 bytes.
    ASSERT_EQ(avatar.size(), 4u + 32u * 32u * 4u);
    uint16_t size[2];
    std::memcpy(size, avatar.data(), sizeof(size));
    EXPECT_EQ(size[0], 32);
    EXPECT_EQ(size[1], 32);
    EXPECT_EQ(hooked, 1);
    // The picture is a ring 8 to 14 pixels out from its centre; the blue byte tells ring from ground.
    const struct
    {
        int x;
        uint8_t blue;
    } row[] = {{16 + 7, 40}, {16 + 8, 200}, {16 + 14, 200}, {16 + 15, 40}};
    // The pixels are read along row 16, through the centre. For x = 23 the blue byte is at 4 + (16
    // * 32 + 23) * 4 + 2 = 2146.
    for (const auto& pixel : row)
        EXPECT_EQ(avatar[4 + (16 * 32 + pixel.x) * 4 + 2], pixel.blue) << pixel.x;

    boards.SetLoadAvatars(false);
    EXPECT_TRUE(Download(boards, board).First.Avatar.empty());
    EXPECT_EQ(hooked, 1);
}

TEST_F(OnlineServicesTest, SharedFilesAreDownloadedByHandleAndAttachedAfterABetterScore)
{
    using ZIRK::System::g_UgcManager;
    struct Shared
    {
        uint64_t Ugc = 0;
        std::string Data;
        bool Success = false;
    } shared;
    // sizeof counts the terminating zero, so 16 bytes are shared, and the comparison below builds
    // its string with the same length.
    const char replay[] = "replay of a run";
    ASSERT_TRUE(g_UgcManager.WriteAndShareFile(
        "replay.dat", replay, sizeof(replay),
        [](uint64_t ugc, bool success, void* s) {
            static_cast<Shared*>(s)->Ugc = ugc;
            static_cast<Shared*>(s)->Success = success;
        },
        &shared));
    RunOnlineClientCallbacks();
    ASSERT_TRUE(shared.Success);
    ASSERT_NE(shared.Ugc, 0u);

    auto onDownload = [](const uint8_t* data, int32_t size, bool success, void* s) {
        static_cast<Shared*>(s)->Success = success;
        // The bytes are copied inside the callback, so the test does not depend on how long the
        // buffer lives. A failure clears the data of an earlier success.
        static_cast<Shared*>(s)->Data = success ? std::string(reinterpret_cast<const char*>(data), size) : "";
    };
    ASSERT_TRUE(g_UgcManager.DownloadUGC(shared.Ugc, onDownload, &shared));
    RunOnlineClientCallbacks();
    EXPECT_TRUE(shared.Success);
    EXPECT_EQ(shared.Data, std::string(replay, sizeof(replay)));
    // Flipping one bit gives a handle different from the shared one. The request itself is
    // accepted and the failure comes only through the callback.
    ASSERT_TRUE(g_UgcManager.DownloadUGC(shared.Ugc ^ 2, onDownload, &shared));
    RunOnlineClientCallbacks();
    EXPECT_FALSE(shared.Success) << "an unknown handle";

    LeaderboardManager& boards = ZIRK::System::g_LeaderboardManager;
    ASSERT_TRUE(boards.Init());
    const uint64_t board = Find(boards, "ugc board", 1);
    const int32_t details[4] = {};
    // Two steps from one call: the first pump answers the upload, and because the score changed,
    // an attach is queued that the second pump answers.
    ASSERT_TRUE(boards.UploadScoreWithDetails(board, 10, details, shared.Ugc, &OnUpload, &OnAttach, &m_results));
    RunOnlineClientCallbacks();
    EXPECT_TRUE(m_results.Changed);
    EXPECT_EQ(m_results.Attaches, 0) << "the attach is a request of its own";
    RunOnlineClientCallbacks();
    EXPECT_TRUE(m_results.Attached);
    EXPECT_EQ(Download(boards, board).First.Ugc, shared.Ugc);

    // 3 is below the stored 10. Pumping twice gives an attach the time it would need, so the
    // unchanged count shows that none was queued, and the entry keeps its first file instead of
    // 77.
    ASSERT_TRUE(boards.UploadScoreWithDetails(board, 3, details, 77, &OnUpload, &OnAttach, &m_results));
    RunOnlineClientCallbacks();
    RunOnlineClientCallbacks();
    EXPECT_EQ(m_results.Attaches, 1) << "a worse score attaches nothing";
    EXPECT_EQ(Download(boards, board).First.Ugc, shared.Ugc);
}

// An empty file is still a file to share; one gone before the share is delivered is not.
TEST_F(OnlineServicesTest, AnEmptyFileIsSharedAndDownloadedButAVanishedOneIsNot)
{
    using ZIRK::System::g_UgcManager;
    struct Shared
    {
        uint64_t Ugc = 0;
        bool Success = false;
        int Calls = 0;
        int32_t Size = -1;
    };
    const struct
    {
        bool RemovedFirst;
        bool Shared;
    } cases[] = {{false, true}, {true, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.RemovedFirst ? "removed before delivery" : "kept");
        // Made anew for each case, so a handle or success from the first cannot pass for a result
        // of the second.
        Shared shared;
        // The empty literal is a valid pointer with a size of 0. A null pointer with the same size
        // is refused, as the next test shows.
        ASSERT_TRUE(g_UgcManager.WriteAndShareFile(
            "empty.dat", "", 0,
            [](uint64_t ugc, bool success, void* s) {
                static_cast<Shared*>(s)->Ugc = ugc;
                static_cast<Shared*>(s)->Success = success;
            },
            &shared));
        if (c.RemovedFirst)
        {
            // Deleted between the request and its delivery: the request was already accepted, so
            // the loss shows up as a failed callback with handle 0.
            ASSERT_TRUE(ZIRK::Platform::GetRemoteStorage()->FileDelete("empty.dat"));
        }
        RunOnlineClientCallbacks();
        EXPECT_EQ(shared.Success, c.Shared);
        EXPECT_EQ(shared.Ugc != 0, c.Shared);
        if (!c.Shared)
            continue;

        auto onDownload = [](const uint8_t*, int32_t size, bool success, void* s) {
            ++static_cast<Shared*>(s)->Calls;
            static_cast<Shared*>(s)->Success = success;
            static_cast<Shared*>(s)->Size = size;
        };
        // Cleared after the share set it, so that a true value below can only come from the
        // download.
        shared.Success = false;
        ASSERT_TRUE(g_UgcManager.DownloadUGC(shared.Ugc, onDownload, &shared));
        RunOnlineClientCallbacks();
        EXPECT_EQ(shared.Calls, 1);
        EXPECT_TRUE(shared.Success);
        // The initial -1 makes a reported size of 0 visible.
        EXPECT_EQ(shared.Size, 0);
        ASSERT_TRUE(ZIRK::Platform::GetRemoteStorage()->FileDelete("empty.dat"));
    }
}

// A share needs a name, data even for no bytes, and a size within the limit; a refused one
// writes nothing.
TEST_F(OnlineServicesTest, ASharedFileNeedsANameDataAndASizeWithinTheLimit)
{
    using ZIRK::System::UgcManager;
    using ZIRK::System::g_UgcManager;
    // One byte more than the limit, so the oversized case still points at as many bytes as it
    // claims.
    const std::vector<char> bytes(UgcManager::kMaxFileSize + 1, 'x');
    const struct
    {
        const char* Case;
        const char* Name;
        const char* Data;
        int32_t Size;
        // Whether the request is accepted and also whether it succeeds; in these cases the two
        // agree.
        bool Accepted;
    } cases[] = {
        {"no name", nullptr, bytes.data(), 1, false},
        {"no data for no bytes", "share.dat", nullptr, 0, false},
        {"a negative size", "share.dat", bytes.data(), -1, false},
        {"one byte past the limit", "share.dat", bytes.data(), UgcManager::kMaxFileSize + 1, false},
        {"the limit", "share.dat", bytes.data(), UgcManager::kMaxFileSize, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.Case);
        bool success = false;
        EXPECT_EQ(g_UgcManager.WriteAndShareFile(
                      c.Name, c.Data, c.Size, [](uint64_t, bool ok, void* s) { *static_cast<bool*>(s) = ok; },
                      &success),
                  c.Accepted);
        RunOnlineClientCallbacks();
        // A refused request must not call back later either, so success keeps its initial false
        // after the pump.
        EXPECT_EQ(success, c.Accepted);
        // A missing file has size 0. The accepted case comes last, because its file would make
        // this check fail for a refused one after it.
        EXPECT_EQ(ZIRK::Platform::GetRemoteStorage()->GetFileSize("share.dat"), c.Accepted ? c.Size : 0);
    }
}

TEST_F(OnlineServicesTest, StatisticsArriveLaterAndAchievementsOutliveTheClient)
{
    using ZIRK::System::g_TrophyManager;
    // Static for the callback, which captures nothing, and reset for a repeated run.
    static int received = 0;
    received = 0;
    g_TrophyManager.SetStatsReceivedCallback([] { ++received; });
    EXPECT_FALSE(g_TrophyManager.UnlockAchievement(12)) << "before the statistics arrive";
    // True means only that the request was taken; the statistics count as received after the next
    // pump.
    ASSERT_TRUE(g_TrophyManager.RequestStats());
    EXPECT_FALSE(g_TrophyManager.HasReceivedStats());
    RunOnlineClientCallbacks();
    ASSERT_TRUE(g_TrophyManager.HasReceivedStats());
    EXPECT_EQ(received, 1);
    ASSERT_EQ(g_TrophyManager.GetAchievementNames().size(), 403u);
    // Names start at "1", so index 402 holds "403". That is the highest achievement, which is why
    // 404 is refused below.
    EXPECT_EQ(g_TrophyManager.GetAchievementNames()[402], "403");

    EXPECT_TRUE(g_TrophyManager.UnlockAchievement(12));
    EXPECT_TRUE(g_TrophyManager.UnlockAchievement(403));
    EXPECT_FALSE(g_TrophyManager.UnlockAchievement(404));
    EXPECT_TRUE(m_log.Contains("unlock achievement '12'\n"));

    ZIRK::Platform::StopOnlineClient();
    // Drops what the manager holds in memory, so the achievements found after the restart must
    // come from the storage directory.
    g_TrophyManager.Reset();
    ASSERT_TRUE(ZIRK::Platform::StartOnlineClient(m_dir.Path().c_str()));
    ASSERT_TRUE(g_TrophyManager.RequestStats());
    RunOnlineClientCallbacks();
    EXPECT_TRUE(g_TrophyManager.IsAchievementAchieved(12));
    EXPECT_TRUE(g_TrophyManager.IsAchievementAchieved(403));
    // Shows that the restart restored particular achievements and did not mark them all.
    EXPECT_FALSE(g_TrophyManager.IsAchievementAchieved(13));
    // The manager outlives this test, so the counting callback is taken off again.
    g_TrophyManager.SetStatsReceivedCallback(nullptr);
}

TEST_F(OnlineServicesTest, FailedOrForeignStatisticsChangeNothing)
{
    using ZIRK::System::g_TrophyManager;
    ZIRK::Platform::LocalUserStatistics statistics;
    // Puts a local object in place of the client's statistics, to choose the result of the
    // request. It must be withdrawn before the test returns, since TearDown runs after the local
    // is gone.
    ZIRK::Platform::SetUserStatistics(&statistics);
    // The request is still accepted; the 2 arrives with the answer, which is logged and leaves the
    // statistics unreceived.
    statistics.SetRequestResult(2);
    ASSERT_TRUE(g_TrophyManager.RequestStats());
    RunOnlineClientCallbacks();
    EXPECT_FALSE(g_TrophyManager.HasReceivedStats());
    EXPECT_TRUE(m_log.Contains("Failed to retrieve user stats - 2"));

    // Calls the handler directly with an id one above this game's, which no pumped answer here
    // would carry.
    g_TrophyManager.OnUserStatsReceived(ZIRK::Platform::GetOnlineAppId() + 1, 1);
    EXPECT_FALSE(g_TrophyManager.HasReceivedStats()) << "an answer for another game";
    ZIRK::Platform::SetUserStatistics(nullptr);
}

TEST_F(OnlineServicesTest, SwitchedOffEveryRequestFails)
{
    // The client is already running from SetUp, so this checks that the switch also takes effect
    // on a started client. The null callbacks are enough, because the refusal is in the return
    // value.
    ZIRK::Platform::SetRemoteStorageAvailable(false);
    LeaderboardManager boards;
    EXPECT_FALSE(boards.Init());
    EXPECT_FALSE(boards.FindOrCreateLeaderboard("20261212_scores+", 1, nullptr, nullptr));
    EXPECT_FALSE(boards.UploadScore(1, 5, nullptr, nullptr, nullptr));
    EXPECT_FALSE(boards.DownloadEntries(1, 1, 10, nullptr, nullptr));
    EXPECT_EQ(boards.GetUserName(), "");
    EXPECT_FALSE(ZIRK::System::g_TrophyManager.RequestStats());
    EXPECT_FALSE(ZIRK::System::g_UgcManager.WriteAndShareFile("a", "b", 1, nullptr, nullptr));
    EXPECT_EQ(ZIRK::Platform::GetUserStatistics(), nullptr);
}

} // namespace
