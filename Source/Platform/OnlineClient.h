#pragma once

#include <cstdint>
#include <string>

namespace ZIRK::Platform {

// The online-services client. Here it is a local service for the one user of this machine:
// its remote storage keeps whole files in a folder under the save folder, its statistics
// and achievements live in a file of that storage, and its leaderboards hold this user's
// entries. Requests are answered through callbacks that RunOnlineClientCallbacks delivers
// on a later frame, as a networked client would. Not built yet: an overlay.

// Starts the client for the save folder; false when it cannot run, and every feature
// behind it stays off.
bool StartOnlineClient(const char* saveFolder);
// Stops it; harmless when it never started. Undelivered callbacks are dropped.
void StopOnlineClient();
// True while the client runs for a signed-in user.
bool IsOnlineUserAvailable();
// Delivers the callbacks queued before this call, in the order they were queued.
void RunOnlineClientCallbacks();

using OnlineCallback = void (*)(void* context);
// Queues a callback for the next RunOnlineClientCallbacks; false when the queue is full.
bool PostOnlineCallback(OnlineCallback callback, void* context);

// The game's id on the services.
uint64_t GetOnlineAppId();
// The signed-in user; 0 when no client runs.
uint64_t GetOnlineUserId();
// The user's name on the services; empty when no client runs.
std::string GetOnlineUserName(uint64_t user);
// Whether the user is a friend of the signed-in user.
bool IsOnlineFriend(uint64_t user);
// The user's small picture as 32-bit RGBA, row by row; false when the user has none.
constexpr uint32_t kAvatarSize = 32;
bool GetOnlineAvatar(uint64_t user, uint8_t (&rgba)[kAvatarSize * kAvatarSize * 4]);

// The user's statistics on the client, or null when the client has none.
class UserStatistics
{
public:
    // What a statistics request answers: the game it was for and the result (1 is success).
    using ReceivedCallback = void (*)(void* context, uint64_t appId, int result);

    virtual ~UserStatistics() = default;
    virtual bool GetStat(const char* name, int& value) = 0;
    virtual bool SetStat(const char* name, int value) = 0;
    virtual bool ResetAllStats(bool achievementsToo) = 0;
    virtual bool StoreStats() = 0;
    // Asks for the user's current statistics; the answer comes through callback.
    virtual bool RequestCurrentStats(ReceivedCallback, void*) { return false; }
    virtual uint32_t GetNumAchievements() { return 0; }
    // The achievement's name by its index below GetNumAchievements; empty past the end.
    virtual std::string GetAchievementName(uint32_t) { return std::string(); }
    // Achievements by their name; a service without them reports none achieved.
    virtual bool SetAchievement(const char*) { return false; }
    virtual bool GetAchievement(const char*, bool& achieved)
    {
        achieved = false;
        return false;
    }
};

// The client's statistics, or the test's stand-in when one is set.
UserStatistics* GetUserStatistics();
// Tests stand a statistics service of their own in for the client's; null removes it.
void SetUserStatistics(UserStatistics* statistics);

} // namespace ZIRK::Platform
