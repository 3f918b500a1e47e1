#pragma once

namespace ZIRK::System {

// The platform statistics service. Least form: statistics are requested but never arrive.
class TrophyManager
{
public:
    using StatsReceivedCallback = void (*)();

    void RequestStats() {}
    void SetStatsReceivedCallback(StatsReceivedCallback callback) { m_statsReceived = callback; }
    bool HasReceivedStats() const { return false; }
    // Forgets the received statistics and the records waiting to be sent.
    void Reset() {}

private:
    StatsReceivedCallback m_statsReceived = nullptr;
};

extern TrophyManager g_TrophyManager;

} // namespace ZIRK::System
