#include <cstddef>
#include <cstdint>

#include "FuzzOnlineFolder.h"
#include "System/LeaderboardManager.h"
#include "save/Leaderboard.h"

namespace {

constexpr uint32_t kDay = 20260310;

// The leaderboard screen of one day, able to take the service's answers.
Leaderboard& Board()
{
    static Leaderboard* board = [] {
        FuzzOnlineStorageFolder();
        if (!ZIRK::System::g_LeaderboardManager.Init())
            __builtin_trap();
        auto* made = new Leaderboard();
        made->Load();
        return made;
    }();
    return *board;
}

} // namespace

// A day's score board file as the leaderboard screen lists it: every entry it keeps is read
// back whole, its details coloured and its time spelled.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Leaderboard& board = Board();
    WriteFuzzStoredFile("leaderboard_20260310_scores+.dat", data, size);
    board.ShowBoard(kDay);
    for (int round = 0; round < 4; ++round)
        ZIRK::Platform::RunOnlineClientCallbacks();
    volatile uint32_t sum = 0;
    for (const ZIRK::System::LeaderboardEntry& entry : board.GetEntries())
    {
        if (entry.DetailsSize < 0 || entry.DetailsSize > static_cast<int32_t>(sizeof(entry.Details)))
            __builtin_trap();
        sum = sum + Leaderboard::RowColour(entry) + static_cast<uint32_t>(Leaderboard::TimeText(entry.Score).size());
    }
    board.Hide();
    return 0;
}
