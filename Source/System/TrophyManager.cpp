#include "System/TrophyManager.h"

#include <cstdio>

#include "Platform/OnlineClient.h"
#include "System/Log.h"

namespace ZIRK::System {

TrophyManager g_TrophyManager;

namespace {

// An achievement's name on the online services is its id in decimal, at most seven digits.
constexpr size_t kNameSize = 8;

void AchievementName(int32_t id, char (&name)[kNameSize])
{
    std::snprintf(name, kNameSize, "%d", id);
}

} // namespace

bool TrophyManager::UnlockAchievement(int32_t id)
{
    char name[kNameSize];
    AchievementName(id, name);
    Log(LOG_INFO, "unlock achievement '%s'\n", name);
    Platform::UserStatistics* statistics = Platform::GetUserStatistics();
    return statistics != nullptr && statistics->SetAchievement(name) && statistics->StoreStats();
}

bool TrophyManager::IsAchievementAchieved(int32_t id) const
{
    char name[kNameSize];
    AchievementName(id, name);
    Platform::UserStatistics* statistics = Platform::GetUserStatistics();
    bool achieved = false;
    return statistics != nullptr && statistics->GetAchievement(name, achieved) && achieved;
}

} // namespace ZIRK::System
