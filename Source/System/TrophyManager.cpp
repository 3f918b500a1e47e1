/*
 * Requests the user's statistics from the online client and unlocks achievements through them.
 * RequestStats registers OnStatsAnswer, which passes the answer on to OnUserStatsReceived; a good
 * one fills the name list and sets m_statsReady, without which UnlockAchievement returns false.
 */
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

bool TrophyManager::RequestStats()
{
    // Stored before the request, because the answer is checked against it.
    m_appId = Platform::GetOnlineAppId();
    Platform::UserStatistics* statistics = Platform::GetUserStatistics();
    return statistics != nullptr && Platform::GetOnlineUserId() != 0 &&
           statistics->RequestCurrentStats(&TrophyManager::OnStatsAnswer, this);
}

// The client takes a plain function pointer, so the object travels as the self argument.
void TrophyManager::OnStatsAnswer(void* self, uint64_t appId, int result)
{
    static_cast<TrophyManager*>(self)->OnUserStatsReceived(appId, result);
}

void TrophyManager::OnUserStatsReceived(uint64_t appId, int result)
{
    if (appId != m_appId)
        return;
    if (result != 1)
    {
        Log(LOG_ERROR, "Failed to retrieve user stats - %d", result);
        return;
    }
    Platform::UserStatistics* statistics = Platform::GetUserStatistics();
    if (statistics == nullptr)
        return;
    // A repeated answer replaces the names instead of appending them a second time.
    m_achievementNames.clear();
    const uint32_t count = statistics->GetNumAchievements();
    for (uint32_t i = 0; i < count; ++i)
        m_achievementNames.push_back(statistics->GetAchievementName(i));
    // Set before the callback runs, so the callback can already unlock achievements.
    m_statsReady = true;
    if (m_statsReceived != nullptr)
        m_statsReceived();
}

void TrophyManager::Reset()
{
    m_statsReady = false;
    m_achievementNames.clear();
}

bool TrophyManager::UnlockAchievement(int32_t id)
{
    char name[kNameSize];
    AchievementName(id, name);
    Log(LOG_INFO, "unlock achievement '%s'\n", name);
    Platform::UserStatistics* statistics = Platform::GetUserStatistics();
    // Evaluated left to right: StoreStats runs only after SetAchievement has succeeded.
    return m_statsReady && statistics != nullptr && statistics->SetAchievement(name) && statistics->StoreStats();
}

bool TrophyManager::IsAchievementAchieved(int32_t id) const
{
    char name[kNameSize];
    AchievementName(id, name);
    Platform::UserStatistics* statistics = Platform::GetUserStatistics();
    bool achieved = false;
    // Needs both a successful query and a set flag; unlike unlocking, it does not look at
    // m_statsReady.
    return statistics != nullptr && statistics->GetAchievement(name, achieved) && achieved;
}

} // namespace ZIRK::System
