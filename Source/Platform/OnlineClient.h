#pragma once

namespace ZIRK::Platform {

// The online-services client. Here it is a local service: its remote storage keeps whole
// files in a folder under the save folder. Not built yet otherwise: no statistics, no overlay.

// Starts the client for the save folder; false when it cannot run, and every feature
// behind it stays off.
bool StartOnlineClient(const char* saveFolder);
// Stops it; harmless when it never started.
void StopOnlineClient();
// Delivers what the client has for the game; only while its overlay is available.
void RunOnlineClientCallbacks();
bool IsOnlineOverlayAvailable();

// The user's statistics on the client, or null when the client has none.
class UserStatistics
{
public:
    virtual ~UserStatistics() = default;
    virtual bool GetStat(const char* name, int& value) = 0;
    virtual bool SetStat(const char* name, int value) = 0;
    virtual bool ResetAllStats(bool achievementsToo) = 0;
    virtual bool StoreStats() = 0;
    // Achievements by their name; a service without them reports none achieved.
    virtual bool SetAchievement(const char*) { return false; }
    virtual bool GetAchievement(const char*, bool& achieved)
    {
        achieved = false;
        return false;
    }
};

UserStatistics* GetUserStatistics();
// Tests stand a statistics service of their own in for the client's; null removes it.
void SetUserStatistics(UserStatistics* statistics);

} // namespace ZIRK::Platform
