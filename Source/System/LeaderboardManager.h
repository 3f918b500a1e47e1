#pragma once

#include <cstdint>
#include <string>
#include <vector>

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
    // The user's picture when avatars are loaded: width and height as two 16-bit values,
    // then the RGBA rows; empty otherwise.
    std::vector<uint8_t> Avatar;
    uint8_t Details[256] = {};
    int32_t DetailsSize = 0;
    uint64_t Ugc = 0;
};

// The online services' leaderboards. The local service keeps each board as a file of the
// remote storage holding this machine's one entry. Every request answers on a later
// RunOnlineClientCallbacks; a new request of a kind replaces the one still waiting. Without
// the remote storage every request returns false.
class LeaderboardManager
{
public:
    static constexpr uint32_t kMaxBoards = 64;
    static constexpr int32_t kMaxDetailsBytes = 256;
    static constexpr int32_t kSortDescending = 1;

    using FindCompletion = void (*)(const LeaderboardInfo* info, void* context);
    using UploadCompletion = void (*)(bool success, bool scoreChanged, int32_t previousRank, int32_t newRank, void* context);
    using DownloadCompletion = void (*)(const LeaderboardEntry* entries, int32_t count, void* context);
    using UgcCompletion = void (*)(bool success, void* context);
    // The program's hook for each downloaded picture (it makes an image of it).
    using AvatarHook = void (*)(LeaderboardEntry& entry);

    bool Init();
    bool IsInitialised() const { return m_initialised; }
    void SetDetailsBytes(int32_t bytes);
    int32_t GetDetailsBytes() const { return m_detailsBytes; }
    void SetLoadAvatars(bool load) { m_loadAvatars = load; }
    void SetAvatarHook(AvatarHook hook) { m_avatarHook = hook; }
    std::string GetUserName() const;

    // sortKind kSortDescending keeps the highest score, anything else the lowest.
    bool FindOrCreateLeaderboard(const char* name, int32_t sortKind, FindCompletion completion, void* context);
    // The score replaces the stored one only when it is better.
    bool UploadScore(uint64_t board, int32_t score, const int32_t* details, UploadCompletion completion, void* context);
    // The same upload; when it changed the score, ugc is attached to the entry afterwards.
    bool UploadScoreWithDetails(uint64_t board, int32_t score, const int32_t* details, uint64_t ugc,
                                UploadCompletion completion, UgcCompletion ugcCompletion, void* context);
    bool DownloadFriendEntries(uint64_t board, DownloadCompletion completion, void* context);
    // n entries with the user in the middle.
    bool DownloadEntriesAroundUser(uint64_t board, int32_t n, DownloadCompletion completion, void* context);
    bool DownloadEntries(uint64_t board, int32_t first, int32_t last, DownloadCompletion completion, void* context);
    bool AttachUGC(uint64_t board, uint64_t ugc, UgcCompletion completion, void* context);
    bool AttachUGCToEntry(uint64_t board, uint64_t ugc, UgcCompletion completion, void* context);

private:
    struct Board
    {
        char Name[64] = {};
        int32_t SortKind = 0;
    };
    struct PendingFind
    {
        bool Active = false;
        char Name[64] = {};
        int32_t SortKind = 0;
        FindCompletion Completion = nullptr;
        void* Context = nullptr;
    };
    struct PendingUpload
    {
        bool Active = false;
        uint64_t Board = 0;
        int32_t Score = 0;
        uint8_t Details[kMaxDetailsBytes] = {};
        uint64_t Ugc = 0;
        UploadCompletion Completion = nullptr;
        UgcCompletion UgcDone = nullptr;
        void* Context = nullptr;
    };
    struct PendingDownload
    {
        bool Active = false;
        uint64_t Board = 0;
        // Ranks relative to the user's own when AroundUser is set.
        int32_t First = 0;
        int32_t Last = 0;
        bool AroundUser = false;
        DownloadCompletion Completion = nullptr;
        void* Context = nullptr;
    };
    struct PendingAttach
    {
        bool Active = false;
        uint64_t Board = 0;
        uint64_t Ugc = 0;
        UgcCompletion Completion = nullptr;
        void* Context = nullptr;
    };

    const Board* FindBoard(uint64_t handle) const;
    bool ReadEntry(const Board& board, LeaderboardEntry& entry) const;
    bool WriteEntry(const Board& board, const LeaderboardEntry& entry) const;
    // Queues the kind's delivery unless one is already waiting.
    bool Schedule(bool& active, void (*deliver)(void*));
    bool RequestDownload(uint64_t board, int32_t first, int32_t last, bool aroundUser, DownloadCompletion completion,
                         void* context);
    void LoadAvatar(LeaderboardEntry& entry) const;
    static void DeliverFind(void* self);
    static void DeliverUpload(void* self);
    static void DeliverDownload(void* self);
    static void DeliverAttach(void* self);

    Board m_boards[kMaxBoards];
    uint32_t m_boardCount = 0;
    int32_t m_detailsBytes = 0;
    bool m_initialised = false;
    bool m_loadAvatars = true;
    AvatarHook m_avatarHook = nullptr;
    PendingFind m_find;
    PendingUpload m_upload;
    PendingDownload m_download;
    PendingAttach m_attach;
};

extern LeaderboardManager g_LeaderboardManager;

} // namespace ZIRK::System
