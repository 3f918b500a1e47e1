#pragma once

#include <cstdint>
#include <string>

namespace ZIRK::System {

// A board as the find request reports it.
struct LeaderboardInfo
{
    uint64_t Handle = 0;
    std::string Name;
    int32_t EntryCount = 0;
    int32_t SortMethod = 0; // 1 ascending, 2 descending
    int32_t DisplayType = 1;
};

struct LeaderboardEntry
{
    int32_t GlobalRank = 0;
    std::string Name;
    int32_t Score = 0;
    bool IsCurrentUser = false;
    bool IsFriend = false;
    uint8_t Details[256] = {};
    int32_t DetailsSize = 0;
    uint64_t Ugc = 0;
};

// The online services' leaderboards. The local service keeps each board as a file of the
// remote storage holding this machine's one entry; completions run before the request returns.
// Without the remote storage every request returns false.
class LeaderboardManager
{
public:
    static constexpr uint32_t kMaxBoards = 64;
    static constexpr int32_t kMaxDetailsBytes = 256;
    static constexpr int32_t kSortDescending = 1;

    using FindCompletion = void (*)(const LeaderboardInfo* info, void* context);
    using UploadCompletion = void (*)(bool success, bool scoreChanged, int32_t previousRank, int32_t newRank, void* context);
    using DownloadCompletion = void (*)(const LeaderboardEntry* entries, int32_t count, void* context);

    bool Init();
    bool IsInitialised() const { return m_initialised; }
    void SetDetailsBytes(int32_t bytes);
    int32_t GetDetailsBytes() const { return m_detailsBytes; }
    std::string GetUserName() const;

    // sortKind kSortDescending keeps the highest score, anything else the lowest.
    bool FindOrCreateLeaderboard(const char* name, int32_t sortKind, FindCompletion completion, void* context);
    // The score replaces the stored one only when it is better.
    bool UploadScore(uint64_t board, int32_t score, const int32_t* details, UploadCompletion completion, void* context);
    bool DownloadEntries(uint64_t board, int32_t first, int32_t last, DownloadCompletion completion, void* context);

private:
    struct Board
    {
        char Name[64] = {};
        int32_t SortKind = 0;
    };

    const Board* FindBoard(uint64_t handle) const;
    bool ReadEntry(const Board& board, LeaderboardEntry& entry) const;

    Board m_boards[kMaxBoards];
    uint32_t m_boardCount = 0;
    int32_t m_detailsBytes = 0;
    bool m_initialised = false;
};

extern LeaderboardManager g_LeaderboardManager;

} // namespace ZIRK::System
