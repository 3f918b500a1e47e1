/*
 * Keeps leaderboards as small files in the remote storage, with one entry for the current user on
 * each board. A request checks the storage and its name or board handle, fills the single pending
 * slot of its kind and posts a callback through Schedule. The matching Deliver method later copies
 * the slot, frees it, does the file work and calls the completion. A board must be found first,
 * since its handle comes from DeliverFind and the other requests refuse unknown handles. An upload
 * that changes the score can go on to queue an attach request.
 */
#include "System/LeaderboardManager.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "Platform/OnlineClient.h"
#include "Platform/RemoteStorage.h"
#include "System/Log.h"

namespace ZIRK::System {

LeaderboardManager g_LeaderboardManager;

namespace {

// A board's file: the score, the attached shared file, then the details block.
constexpr int32_t kScoreBytes = 4;
constexpr int32_t kUgcBytes = 8;
constexpr int32_t kHeaderBytes = kScoreBytes + kUgcBytes;
constexpr int32_t kUserRank = 1;

bool BoardFileName(const char* boardName, char (&out)[96])
{
    // snprintf returns the length it wanted, so a name that would be cut is refused instead of
    // ending up in a wrong file. The longest name a Board holds, 63 characters, needs 79 and fits.
    const int length = std::snprintf(out, sizeof(out), "leaderboard_%s.dat", boardName);
    return length > 0 && length < static_cast<int>(sizeof(out));
}

// A board file holds the header and whole words of details; anything else was damaged and is
// never written over, its bytes kept beside it.
bool IsDamaged(const char* boardName)
{
    Platform::RemoteStorage* storage = Platform::GetRemoteStorage();
    char file[96];
    if (storage == nullptr || !BoardFileName(boardName, file) || !storage->FileExists(file))
        return false;
    const int32_t size = storage->GetFileSize(file);
    // Sizes from 12 to 268 bytes pass when the part after the header is a multiple of 4: 20
    // passes, 14 does not because 2 bytes are left over.
    if (size >= kHeaderBytes && size <= kHeaderBytes + LeaderboardManager::kMaxDetailsBytes &&
        (size - kHeaderBytes) % 4 == 0)
        return false;
    char kept[104];
    std::snprintf(kept, sizeof(kept), "%s.bad", file);
    // Once a kept copy exists, later calls skip both the log line and the copy, so the bytes saved
    // first are not replaced.
    if (!storage->FileExists(kept))
    {
        Log(LOG_ERROR, "Leaderboard file %s is damaged (%d bytes); it is kept as %s\n", file, size, kept);
        std::vector<uint8_t> bytes(static_cast<size_t>(size));
        const int32_t read = size > 0 ? storage->FileRead(file, bytes.data(), size) : 0;
        storage->FileWrite(kept, bytes.data(), read);
    }
    return true;
}

} // namespace

bool LeaderboardManager::Init()
{
    m_initialised = Platform::GetRemoteStorage() != nullptr && Platform::GetOnlineUserId() != 0;
    return m_initialised;
}

void LeaderboardManager::SetDetailsBytes(int32_t bytes)
{
    // Clamps to 0..256 and rounds down to whole 4-byte words, so 10 becomes 8. IsDamaged relies on
    // the rounding, as a file with a partial word would count as damaged at its next read. The
    // deliveries use this value as a copy size without testing it again.
    m_detailsBytes = bytes < 0 ? 0 : (bytes > kMaxDetailsBytes ? kMaxDetailsBytes : bytes & ~3);
}

std::string LeaderboardManager::GetUserName() const
{
    return Platform::GetOnlineUserName(Platform::GetOnlineUserId());
}

const LeaderboardManager::Board* LeaderboardManager::FindBoard(uint64_t handle) const
{
    // A handle is the array index plus one, which leaves 0 to mean no board. Boards are not
    // removed, so a handle and the returned pointer stay good as long as the manager lives.
    return handle >= 1 && handle <= m_boardCount ? &m_boards[handle - 1] : nullptr;
}

// Takes the name and friend state from the online client, since the file holds neither. When it
// returns false, entry is left as it was.
bool LeaderboardManager::ReadEntry(const Board& board, LeaderboardEntry& entry) const
{
    Platform::RemoteStorage* storage = Platform::GetRemoteStorage();
    char file[96];
    if (storage == nullptr || !BoardFileName(board.Name, file) || IsDamaged(board.Name))
        return false;
    uint8_t bytes[kHeaderBytes + kMaxDetailsBytes] = {};
    const int32_t read = storage->FileRead(file, bytes, sizeof(bytes));
    if (read < kHeaderBytes)
        return false;
    const uint64_t user = Platform::GetOnlineUserId();
    std::memcpy(&entry.Score, bytes, kScoreBytes);
    std::memcpy(&entry.Ugc, bytes + kScoreBytes, kUgcBytes);
    entry.GlobalRank = kUserRank;
    entry.Name = Platform::GetOnlineUserName(user);
    entry.IsCurrentUser = true;
    entry.IsFriend = Platform::IsOnlineFriend(user);
    // The buffer caps the read at 268 bytes, so this lies between 0 and 256 and fits Details.
    entry.DetailsSize = read - kHeaderBytes;
    std::memset(entry.Details, 0, sizeof(entry.Details));
    std::memcpy(entry.Details, bytes + kHeaderBytes, static_cast<size_t>(entry.DetailsSize));
    return true;
}

// Replaces the whole file. DetailsSize must lie within 0 to 256; callers get it from
// m_detailsBytes or from ReadEntry, which both keep that range.
bool LeaderboardManager::WriteEntry(const Board& board, const LeaderboardEntry& entry) const
{
    Platform::RemoteStorage* storage = Platform::GetRemoteStorage();
    char file[96];
    if (storage == nullptr || !BoardFileName(board.Name, file))
        return false;
    uint8_t bytes[kHeaderBytes + kMaxDetailsBytes] = {};
    std::memcpy(bytes, &entry.Score, kScoreBytes);
    std::memcpy(bytes + kScoreBytes, &entry.Ugc, kUgcBytes);
    std::memcpy(bytes + kHeaderBytes, entry.Details, static_cast<size_t>(entry.DetailsSize));
    return storage->FileWrite(file, bytes, kHeaderBytes + entry.DetailsSize);
}

bool LeaderboardManager::Schedule(bool& active, void (*deliver)(void*))
{
    // The posted callback reads the slot only when it runs, so a request made meanwhile needs no
    // second post. It has already overwritten the slot, and the earlier request's completion is
    // not called.
    if (active)
        return true;
    active = Platform::PostOnlineCallback(deliver, this);
    return active;
}

bool LeaderboardManager::FindOrCreateLeaderboard(const char* name, int32_t sortKind, FindCompletion completion, void* context)
{
    if (Platform::GetRemoteStorage() == nullptr || name == nullptr || std::strlen(name) >= sizeof(PendingFind::Name))
        return false;
    std::snprintf(m_find.Name, sizeof(m_find.Name), "%s", name);
    m_find.SortKind = sortKind;
    m_find.Completion = completion;
    m_find.Context = context;
    return Schedule(m_find.Active, &LeaderboardManager::DeliverFind);
}

void LeaderboardManager::DeliverFind(void* self)
{
    LeaderboardManager& boards = *static_cast<LeaderboardManager*>(self);
    // Works on a copy and frees the slot first, so the completion can issue a new find without
    // disturbing this one. The other deliveries follow the same order.
    PendingFind request = boards.m_find;
    boards.m_find.Active = false;
    uint32_t index = 0;
    while (index < boards.m_boardCount && std::strcmp(boards.m_boards[index].Name, request.Name) != 0)
        ++index;
    // A known board keeps the sort kind it was first found with. When all 64 places are taken, a
    // new name leaves index at 64, equal to the count, and falls into the failure branch below;
    // after an insertion the raised count keeps index under it.
    if (index == boards.m_boardCount && boards.m_boardCount < kMaxBoards)
    {
        std::snprintf(boards.m_boards[index].Name, sizeof(Board::Name), "%s", request.Name);
        boards.m_boards[index].SortKind = request.SortKind;
        ++boards.m_boardCount;
    }
    if (index == boards.m_boardCount || Platform::GetRemoteStorage() == nullptr)
    {
        Log(LOG_ERROR, "Leaderboard NOT found!\n");
        if (request.Completion != nullptr)
            request.Completion(nullptr, request.Context);
        return;
    }
    // This lives on the stack, so a completion must copy whatever it wants to keep. The same holds
    // for the entry that DeliverDownload hands out.
    LeaderboardInfo info;
    info.Handle = index + 1;
    info.Name = request.Name;
    LeaderboardEntry entry;
    info.EntryCount = boards.ReadEntry(boards.m_boards[index], entry) ? 1 : 0;
    info.SortMethod = boards.m_boards[index].SortKind == kSortDescending ? 2 : 1;
    if (request.Completion != nullptr)
        request.Completion(&info, request.Context);
}

bool LeaderboardManager::UploadScore(uint64_t board, int32_t score, const int32_t* details, UploadCompletion completion,
                                     void* context)
{
    return UploadScoreWithDetails(board, score, details, 0, completion, nullptr, context);
}

bool LeaderboardManager::UploadScoreWithDetails(uint64_t board, int32_t score, const int32_t* details, uint64_t ugc,
                                                UploadCompletion completion, UgcCompletion ugcCompletion, void* context)
{
    if (Platform::GetRemoteStorage() == nullptr || FindBoard(board) == nullptr)
        return false;
    m_upload.Board = board;
    m_upload.Score = score;
    // Cleared first so that nothing of an earlier upload remains past the copied bytes. A non-null
    // details must point to at least m_detailsBytes bytes.
    std::memset(m_upload.Details, 0, sizeof(m_upload.Details));
    if (details != nullptr)
        std::memcpy(m_upload.Details, details, static_cast<size_t>(m_detailsBytes));
    m_upload.Ugc = ugc;
    m_upload.Completion = completion;
    m_upload.UgcDone = ugcCompletion;
    m_upload.Context = context;
    return Schedule(m_upload.Active, &LeaderboardManager::DeliverUpload);
}

void LeaderboardManager::DeliverUpload(void* self)
{
    LeaderboardManager& boards = *static_cast<LeaderboardManager*>(self);
    PendingUpload request = boards.m_upload;
    boards.m_upload.Active = false;
    const Board* board = boards.FindBoard(request.Board);
    LeaderboardEntry stored;
    const bool hadEntry = board != nullptr && boards.ReadEntry(*board, stored);
    // Without a stored entry any score is better. Otherwise a tie is not: with 500 stored on a
    // descending board, 501 is written and 500 is not.
    const bool better =
        !hadEntry || (board->SortKind == kSortDescending ? request.Score > stored.Score : request.Score < stored.Score);
    // ReadEntry also fails on a damaged file, which alone would look like an empty board and allow
    // a write. This check keeps such a file untouched.
    bool success = board != nullptr && !IsDamaged(board->Name);
    if (success && better)
    {
        LeaderboardEntry entry;
        entry.Score = request.Score;
        entry.Ugc = hadEntry ? stored.Ugc : 0;
        entry.DetailsSize = boards.m_detailsBytes;
        std::memcpy(entry.Details, request.Details, sizeof(entry.Details));
        success = boards.WriteEntry(*board, entry);
    }
    const bool changed = success && better;
    // A score that was not better still reports success, with changed false. A previous rank of 0
    // means no entry could be read before.
    if (request.Completion != nullptr)
        request.Completion(success, changed, hadEntry ? kUserRank : 0, kUserRank, request.Context);
    // Goes through the shared m_attach slot, so it replaces an attach still waiting and answers on
    // a later callback. When the score did not change, UgcDone is not called.
    if (changed && request.UgcDone != nullptr)
        boards.AttachUGC(request.Board, request.Ugc, request.UgcDone, request.Context);
}

bool LeaderboardManager::RequestDownload(uint64_t board, int32_t first, int32_t last, bool aroundUser,
                                         DownloadCompletion completion, void* context)
{
    if (Platform::GetRemoteStorage() == nullptr || FindBoard(board) == nullptr)
        return false;
    m_download.Board = board;
    m_download.First = first;
    m_download.Last = last;
    m_download.AroundUser = aroundUser;
    m_download.Completion = completion;
    m_download.Context = context;
    return Schedule(m_download.Active, &LeaderboardManager::DeliverDownload);
}

bool LeaderboardManager::DownloadFriendEntries(uint64_t board, DownloadCompletion completion, void* context)
{
    // The user always stands on their own friends' board.
    return RequestDownload(board, 0, 0, true, completion, context);
}

bool LeaderboardManager::DownloadEntriesAroundUser(uint64_t board, int32_t n, DownloadCompletion completion, void* context)
{
    // Integer division places the extra entry after the user: n = 5 asks for -2 to 2, n = 4 for -1
    // to 2.
    return RequestDownload(board, -((n - 1) / 2), n / 2, true, completion, context);
}

bool LeaderboardManager::DownloadEntries(uint64_t board, int32_t first, int32_t last, DownloadCompletion completion,
                                         void* context)
{
    return RequestDownload(board, first, last, false, completion, context);
}

void LeaderboardManager::LoadAvatar(LeaderboardEntry& entry) const
{
    uint8_t rgba[Platform::kAvatarSize * Platform::kAvatarSize * 4];
    // Without a picture the entry keeps an empty Avatar and the hook is not called.
    if (!Platform::GetOnlineAvatar(Platform::GetOnlineUserId(), rgba))
        return;
    const uint16_t size[2] = {static_cast<uint16_t>(Platform::kAvatarSize), static_cast<uint16_t>(Platform::kAvatarSize)};
    entry.Avatar.resize(sizeof(size) + sizeof(rgba));
    std::memcpy(entry.Avatar.data(), size, sizeof(size));
    std::memcpy(entry.Avatar.data() + sizeof(size), rgba, sizeof(rgba));
    if (m_avatarHook != nullptr)
        m_avatarHook(entry);
}

void LeaderboardManager::DeliverDownload(void* self)
{
    LeaderboardManager& boards = *static_cast<LeaderboardManager*>(self);
    PendingDownload request = boards.m_download;
    boards.m_download.Active = false;
    if (request.Completion == nullptr)
        return;
    const Board* board = boards.FindBoard(request.Board);
    // The one entry stands at 0 in ranks relative to the user and at 1 in absolute ranks. A plain
    // request for 2 to 10 therefore completes with null and a count of 0, while 1 to 10 gets the
    // entry.
    const int32_t rank = request.AroundUser ? 0 : kUserRank;
    LeaderboardEntry entry;
    const bool present = board != nullptr && request.First <= rank && rank <= request.Last && boards.ReadEntry(*board, entry);
    if (present)
    {
        // The caller reads DetailsBytes of details; what the entry lacks reads as zero.
        std::memset(entry.Details + boards.m_detailsBytes, 0, sizeof(entry.Details) - static_cast<size_t>(boards.m_detailsBytes));
        entry.DetailsSize = boards.m_detailsBytes;
    }
    if (present && boards.m_loadAvatars)
        boards.LoadAvatar(entry);
    request.Completion(present ? &entry : nullptr, present ? 1 : 0, request.Context);
}

bool LeaderboardManager::AttachUGC(uint64_t board, uint64_t ugc, UgcCompletion completion, void* context)
{
    if (Platform::GetRemoteStorage() == nullptr || FindBoard(board) == nullptr)
        return false;
    m_attach.Board = board;
    m_attach.Ugc = ugc;
    m_attach.Completion = completion;
    m_attach.Context = context;
    return Schedule(m_attach.Active, &LeaderboardManager::DeliverAttach);
}

bool LeaderboardManager::AttachUGCToEntry(uint64_t board, uint64_t ugc, UgcCompletion completion, void* context)
{
    return AttachUGC(board, ugc, completion, context);
}

void LeaderboardManager::DeliverAttach(void* self)
{
    LeaderboardManager& boards = *static_cast<LeaderboardManager*>(self);
    PendingAttach request = boards.m_attach;
    boards.m_attach.Active = false;
    const Board* board = boards.FindBoard(request.Board);
    LeaderboardEntry entry;
    // A shared file can only be attached to an entry that exists.
    bool success = board != nullptr && boards.ReadEntry(*board, entry);
    if (success)
    {
        // Writing back the entry just read keeps its score and details, and changes only the
        // shared file.
        entry.Ugc = request.Ugc;
        success = boards.WriteEntry(*board, entry);
    }
    if (request.Completion != nullptr)
        request.Completion(success, request.Context);
}

} // namespace ZIRK::System
