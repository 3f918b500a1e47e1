#pragma once

#include <cstdint>

namespace ZIRK::System {

// The platform statistics service. Statistics are requested but never arrive; achievements
// reach the statistics service whenever one runs.
class TrophyManager
{
public:
    using StatsReceivedCallback = void (*)();

    void RequestStats() {}
    void SetStatsReceivedCallback(StatsReceivedCallback callback) { m_statsReceived = callback; }
    bool HasReceivedStats() const { return false; }
    // Forgets the received statistics and the records waiting to be sent.
    void Reset() {}

    // Records the achievement with the online services' statistics, named by its decimal id;
    // false when no statistics service is running.
    bool UnlockAchievement(int32_t id);
    bool IsAchievementAchieved(int32_t id) const;

private:
    StatsReceivedCallback m_statsReceived = nullptr;
};

extern TrophyManager g_TrophyManager;

} // namespace ZIRK::System
