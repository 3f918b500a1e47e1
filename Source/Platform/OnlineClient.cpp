/*
 * Answers the online-service calls for one local user. The user id, name, picture and built-in
 * statistics all depend on GetRemoteStorage returning a storage, which StartOnlineClient sets up.
 * Requests post callbacks into a fixed ring, and RunOnlineClientCallbacks takes them out in order.
 * The ring has no lock, so posting and delivery must stay on one thread.
 */
#include "Platform/OnlineClient.h"

#include <cstdlib>

#include "Platform/LocalUserStatistics.h"
#include "Platform/RemoteStorage.h"

namespace ZIRK::Platform {

namespace {

constexpr uint64_t kLocalAppId = 1;
constexpr uint64_t kLocalUserId = 1;
constexpr uint32_t kMaxQueuedCallbacks = 64;
constexpr const char* kFallbackUserName = "Player";

struct QueuedCallback
{
    OnlineCallback callback;
    void* context;
};

// A ring: g_queueHead is the oldest entry and g_queued the number waiting.
QueuedCallback g_queue[kMaxQueuedCallbacks];
uint32_t g_queueHead = 0;
uint32_t g_queued = 0;

bool g_clientRunning = false;
LocalUserStatistics g_localStatistics;
// Not owned; whoever sets it must keep it alive until it is removed.
UserStatistics* g_statisticsOverride = nullptr;

// The user's picture: a ring in a colour of the user's own.
void PaintAvatar(uint64_t user, uint8_t* rgba)
{
    // User 1 gets red 90 + 53 = 143 and green 70 + 97 = 167. The largest possible red is 249, so
    // the byte never overflows.
    const uint8_t red = static_cast<uint8_t>(90 + (user * 53) % 160);
    const uint8_t green = static_cast<uint8_t>(70 + (user * 97) % 160);
    const int centre = static_cast<int>(kAvatarSize) / 2;
    for (uint32_t y = 0; y < kAvatarSize; ++y)
    {
        for (uint32_t x = 0; x < kAvatarSize; ++x)
        {
            const int dx = static_cast<int>(x) - centre;
            const int dy = static_cast<int>(y) - centre;
            const int distance = dx * dx + dy * dy;
            // Squared distances avoid a square root: the ring spans radii 8 to 14 pixels.
            const bool ring = distance >= 64 && distance <= 196;
            uint8_t* pixel = rgba + (y * kAvatarSize + x) * 4;
            pixel[0] = ring ? red : 30;
            pixel[1] = ring ? green : 30;
            pixel[2] = ring ? 200 : 40;
            pixel[3] = 255;
        }
    }
}

} // namespace

bool StartOnlineClient(const char* saveFolder)
{
    g_clientRunning = saveFolder != nullptr && g_RemoteStorage.Init(saveFolder) && GetRemoteStorage() != nullptr;
    return g_clientRunning;
}

void StopOnlineClient()
{
    g_clientRunning = false;
    g_queued = 0;
    // The queue was just emptied, so a pending store must be written here. This has to precede
    // Clear, which drops the pending flag, and the storage's Shutdown.
    g_localStatistics.FlushStore();
    g_localStatistics.Clear();
    g_RemoteStorage.Shutdown();
}

bool IsOnlineUserAvailable()
{
    return g_clientRunning && GetRemoteStorage() != nullptr;
}

bool PostOnlineCallback(OnlineCallback callback, void* context)
{
    if (callback == nullptr || g_queued == kMaxQueuedCallbacks)
        return false;
    // With the head at 62 and 3 waiting, the new entry goes to slot 65 % 64 = 1.
    g_queue[(g_queueHead + g_queued) % kMaxQueuedCallbacks] = {callback, context};
    ++g_queued;
    return true;
}

void RunOnlineClientCallbacks()
{
    // Callbacks queued while delivering wait for the next frame.
    for (uint32_t remaining = g_queued; remaining > 0 && g_queued > 0; --remaining)
    {
        // The entry is copied and removed before the call, so the callback may post again or stop
        // the client; an emptied queue ends the loop.
        const QueuedCallback next = g_queue[g_queueHead];
        g_queueHead = (g_queueHead + 1) % kMaxQueuedCallbacks;
        --g_queued;
        next.callback(next.context);
    }
}

uint64_t GetOnlineAppId()
{
    return kLocalAppId;
}

uint64_t GetOnlineUserId()
{
    return GetRemoteStorage() != nullptr ? kLocalUserId : 0;
}

std::string GetOnlineUserName(uint64_t user)
{
    // Without a storage the current id is 0 as well, so 0 must be refused separately.
    if (user == 0 || user != GetOnlineUserId())
        return std::string();
    const char* name = std::getenv("USER");
    return name != nullptr && name[0] != '\0' ? name : kFallbackUserName;
}

bool IsOnlineFriend(uint64_t)
{
    return false;
}

bool GetOnlineAvatar(uint64_t user, uint8_t (&rgba)[kAvatarSize * kAvatarSize * 4])
{
    if (user == 0 || user != GetOnlineUserId())
        return false;
    PaintAvatar(user, rgba);
    return true;
}

UserStatistics* GetUserStatistics()
{
    // The override wins even while no storage is available.
    if (g_statisticsOverride != nullptr)
        return g_statisticsOverride;
    return GetRemoteStorage() != nullptr ? &g_localStatistics : nullptr;
}

void SetUserStatistics(UserStatistics* statistics)
{
    g_statisticsOverride = statistics;
}

} // namespace ZIRK::Platform
