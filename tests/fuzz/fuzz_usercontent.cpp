#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzOnlineFolder.h"
#include "System/LeaderboardManager.h"
#include "System/UgcManager.h"

namespace {

using ZIRK::System::g_LeaderboardManager;
using ZIRK::System::LeaderboardEntry;
using ZIRK::System::LeaderboardInfo;

constexpr uint64_t kSharedFile = 0x1234;

void KeepBoard(const LeaderboardInfo* info, void* context)
{
    *static_cast<uint64_t*>(context) = info != nullptr ? info->Handle : 0;
}

// An entry must describe details that are really there: read them all.
void ReadEntries(const LeaderboardEntry* entries, int32_t count, void*)
{
    volatile uint8_t sum = 0;
    for (int32_t i = 0; i < count; ++i)
    {
        if (entries[i].DetailsSize < 0 || entries[i].DetailsSize > static_cast<int32_t>(sizeof(entries[i].Details)))
            __builtin_trap();
        for (int32_t b = 0; b < entries[i].DetailsSize; ++b)
            sum = sum + entries[i].Details[b];
    }
}

void ReadDownload(const uint8_t* data, int32_t size, bool success, void*)
{
    volatile uint8_t sum = 0;
    for (int32_t i = 0; success && i < size; ++i)
        sum = sum + data[i];
}

// The board of a day's runs, found (made) once.
uint64_t Board()
{
    static const uint64_t board = [] {
        FuzzOnlineStorageFolder();
        uint64_t handle = 0;
        if (!g_LeaderboardManager.Init() ||
            !g_LeaderboardManager.FindOrCreateLeaderboard("daily", 2, &KeepBoard, &handle))
            __builtin_trap();
        ZIRK::Platform::RunOnlineClientCallbacks();
        g_LeaderboardManager.SetDetailsBytes(64);
        return handle;
    }();
    return board;
}

} // namespace

// Any user file the online services keep in the save folder: a leaderboard entry and a shared
// file, each read back as the game asks for it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const uint64_t board = Board();
    WriteFuzzStoredFile("leaderboard_daily.dat", data, size);
    WriteFuzzStoredFile("ugc_0000000000001234.dat", data, size);
    g_LeaderboardManager.DownloadEntries(board, 1, 1, &ReadEntries, nullptr);
    ZIRK::System::g_UgcManager.DownloadUGC(kSharedFile, &ReadDownload, nullptr);
    ZIRK::Platform::RunOnlineClientCallbacks();
    return 0;
}
