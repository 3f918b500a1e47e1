#include "System/LeaderboardManager.h"

#include <cstdio>
#include <cstring>

#include "Platform/RemoteStorage.h"
#include "System/Log.h"

namespace ZIRK::System {

LeaderboardManager g_LeaderboardManager;

namespace {

// A board's file: the score, then the details block.
constexpr int32_t kScoreBytes = 4;
constexpr const char* kLocalUserName = "Player";

bool BoardFileName(const char* boardName, char (&out)[96])
{
    const int length = std::snprintf(out, sizeof(out), "leaderboard_%s.dat", boardName);
    return length > 0 && length < static_cast<int>(sizeof(out));
}

} // namespace

bool LeaderboardManager::Init()
{
    m_initialised = Platform::GetRemoteStorage() != nullptr;
    return m_initialised;
}

void LeaderboardManager::SetDetailsBytes(int32_t bytes)
{
    m_detailsBytes = bytes < 0 ? 0 : (bytes > kMaxDetailsBytes ? kMaxDetailsBytes : bytes & ~3);
}

std::string LeaderboardManager::GetUserName() const
{
    return Platform::GetRemoteStorage() != nullptr ? kLocalUserName : "";
}

const LeaderboardManager::Board* LeaderboardManager::FindBoard(uint64_t handle) const
{
    return handle >= 1 && handle <= m_boardCount ? &m_boards[handle - 1] : nullptr;
}

bool LeaderboardManager::ReadEntry(const Board& board, LeaderboardEntry& entry) const
{
    Platform::RemoteStorage* storage = Platform::GetRemoteStorage();
    char file[96];
    if (storage == nullptr || !BoardFileName(board.Name, file))
        return false;
    uint8_t bytes[kScoreBytes + kMaxDetailsBytes] = {};
    const int32_t read = storage->FileRead(file, bytes, sizeof(bytes));
    if (read < kScoreBytes)
        return false;
    std::memcpy(&entry.Score, bytes, kScoreBytes);
    entry.GlobalRank = 1;
    entry.Name = kLocalUserName;
    entry.IsCurrentUser = true;
    entry.DetailsSize = m_detailsBytes;
    std::memcpy(entry.Details, bytes + kScoreBytes, static_cast<size_t>(read - kScoreBytes));
    return true;
}

bool LeaderboardManager::FindOrCreateLeaderboard(const char* name, int32_t sortKind, FindCompletion completion, void* context)
{
    if (Platform::GetRemoteStorage() == nullptr || name == nullptr || std::strlen(name) >= sizeof(Board::Name))
        return false;
    uint32_t index = 0;
    while (index < m_boardCount && std::strcmp(m_boards[index].Name, name) != 0)
        ++index;
    if (index == m_boardCount)
    {
        if (m_boardCount == kMaxBoards)
        {
            Log(LOG_ERROR, "Leaderboard NOT found!\n");
            if (completion != nullptr)
                completion(nullptr, context);
            return true;
        }
        std::snprintf(m_boards[index].Name, sizeof(Board::Name), "%s", name);
        m_boards[index].SortKind = sortKind;
        ++m_boardCount;
    }
    LeaderboardInfo info;
    info.Handle = index + 1;
    info.Name = name;
    LeaderboardEntry entry;
    info.EntryCount = ReadEntry(m_boards[index], entry) ? 1 : 0;
    info.SortMethod = m_boards[index].SortKind == kSortDescending ? 2 : 1;
    if (completion != nullptr)
        completion(&info, context);
    return true;
}

bool LeaderboardManager::UploadScore(uint64_t handle, int32_t score, const int32_t* details, UploadCompletion completion,
                                     void* context)
{
    Platform::RemoteStorage* storage = Platform::GetRemoteStorage();
    const Board* board = FindBoard(handle);
    char file[96];
    if (storage == nullptr || board == nullptr || !BoardFileName(board->Name, file))
        return false;
    LeaderboardEntry stored;
    const bool hadEntry = ReadEntry(*board, stored);
    const bool better = !hadEntry || (board->SortKind == kSortDescending ? score > stored.Score : score < stored.Score);
    bool success = true;
    if (better)
    {
        uint8_t bytes[kScoreBytes + kMaxDetailsBytes] = {};
        std::memcpy(bytes, &score, kScoreBytes);
        if (details != nullptr)
            std::memcpy(bytes + kScoreBytes, details, static_cast<size_t>(m_detailsBytes));
        success = storage->FileWrite(file, bytes, kScoreBytes + m_detailsBytes);
    }
    if (completion != nullptr)
        completion(success, better && success, hadEntry ? 1 : 0, 1, context);
    return true;
}

bool LeaderboardManager::DownloadEntries(uint64_t handle, int32_t first, int32_t last, DownloadCompletion completion,
                                         void* context)
{
    const Board* board = FindBoard(handle);
    if (Platform::GetRemoteStorage() == nullptr || board == nullptr)
        return false;
    LeaderboardEntry entry;
    const bool present = first <= 1 && last >= 1 && ReadEntry(*board, entry);
    if (completion != nullptr)
        completion(present ? &entry : nullptr, present ? 1 : 0, context);
    return true;
}

} // namespace ZIRK::System
