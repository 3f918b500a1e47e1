#include "Platform/OnlineClient.h"

#include "Platform/RemoteStorage.h"

namespace ZIRK::Platform {

namespace {

UserStatistics* g_userStatistics = nullptr;

} // namespace

bool StartOnlineClient(const char* saveFolder)
{
    return saveFolder != nullptr && g_RemoteStorage.Init(saveFolder) && GetRemoteStorage() != nullptr;
}

void StopOnlineClient()
{
    g_RemoteStorage.Shutdown();
}

void RunOnlineClientCallbacks()
{
}

bool IsOnlineOverlayAvailable()
{
    return false;
}

UserStatistics* GetUserStatistics()
{
    return g_userStatistics;
}

void SetUserStatistics(UserStatistics* statistics)
{
    g_userStatistics = statistics;
}

} // namespace ZIRK::Platform
