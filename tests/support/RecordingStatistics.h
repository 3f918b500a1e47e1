/*
 * Lets a test choose which achievements the platform reports as held and read back the ones set
 * through it. The scope object puts such a service behind g_TrophyManager and withdraws it when it
 * goes.
 */
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "Platform/OnlineClient.h"
#include "System/TrophyManager.h"

// A statistics service standing in for the client's, recording the order of unlocks.
class RecordingStatistics : public ZIRK::Platform::UserStatistics
{
public:
    bool GetStat(const char*, int&) override { return false; }
    bool SetStat(const char*, int) override { return false; }
    bool ResetAllStats(bool) override { return true; }
    bool StoreStats() override { return true; }
    bool SetAchievement(const char* name) override
    {
        // Repeats are kept as separate entries, and Reported is untouched, so GetAchievement does
        // not start to answer true for a name set here.
        Unlocked.emplace_back(name);
        return true;
    }
    bool GetAchievement(const char* name, bool& achieved) override
    {
        achieved = std::find(Reported.begin(), Reported.end(), name) != Reported.end();
        return true;
    }

    std::vector<std::string> Unlocked;
    std::vector<std::string> Reported;
};

// Installs a recording statistics service whose statistics have arrived; removes it again.
class RecordingStatisticsScope
{
public:
    RecordingStatisticsScope()
    {
        ZIRK::Platform::SetUserStatistics(&statistics);
        ZIRK::System::g_TrophyManager.RequestStats();
        // Stands in for the client's reply. Reported is still empty here, so names a test adds
        // later were not there during this call.
        ZIRK::System::g_TrophyManager.OnUserStatsReceived(ZIRK::Platform::GetOnlineAppId(), 1);
    }
    ~RecordingStatisticsScope()
    {
        ZIRK::System::g_TrophyManager.Reset();
        // Leaves no service set, so the platform keeps no pointer to the member about to be
        // destroyed.
        ZIRK::Platform::SetUserStatistics(nullptr);
    }

    RecordingStatistics statistics;
};
