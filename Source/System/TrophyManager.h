#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ZIRK::System {

// The online services' statistics: requested at start-up, answered on a later frame. Until
// the answer arrives (and after a failed one) achievements are recorded locally only.
class TrophyManager
{
public:
    using StatsReceivedCallback = void (*)();

    // Asks for the user's statistics; false when the client has none to give.
    bool RequestStats();
    // The statistics' answer: a result other than 1 is a failure, an answer for another
    // game is ignored.
    void OnUserStatsReceived(uint64_t appId, int result);
    void SetStatsReceivedCallback(StatsReceivedCallback callback) { m_statsReceived = callback; }
    bool HasReceivedStats() const { return m_statsReady; }
    const std::vector<std::string>& GetAchievementNames() const { return m_achievementNames; }
    // Forgets the received statistics; at shutdown.
    void Reset();

    // Records the achievement with the online services' statistics, named by its decimal id;
    // false until the statistics have arrived.
    bool UnlockAchievement(int32_t id);
    bool IsAchievementAchieved(int32_t id) const;

private:
    static void OnStatsAnswer(void* self, uint64_t appId, int result);

    StatsReceivedCallback m_statsReceived = nullptr;
    std::vector<std::string> m_achievementNames;
    uint64_t m_appId = 0;
    bool m_statsReady = false;
};

extern TrophyManager g_TrophyManager;

} // namespace ZIRK::System
