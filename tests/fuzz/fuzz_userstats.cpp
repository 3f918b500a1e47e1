#include <cstddef>
#include <cstdint>

#include "FuzzOnlineFolder.h"
#include "Platform/LocalUserStatistics.h"

// Any user statistics file, read when the statistics are asked for; then a stat and an
// achievement are looked up in what it gave.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using ZIRK::Platform::LocalUserStatistics;
    WriteFuzzStoredFile(LocalUserStatistics::kFileName, data, size);
    ZIRK::Platform::UserStatistics* statistics = ZIRK::Platform::GetUserStatistics();
    if (statistics == nullptr || !statistics->RequestCurrentStats(nullptr, nullptr))
        __builtin_trap();
    ZIRK::Platform::RunOnlineClientCallbacks();
    int value = 0;
    bool achieved = false;
    statistics->GetStat("deaths", value);
    statistics->GetAchievement("1", achieved);
    return 0;
}
