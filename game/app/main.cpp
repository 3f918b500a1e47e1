#include <epoxy/gl.h>
#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "Filesys/SaveDataManager.h"
#include "Graphics/PC/Manager.h"
#include "Graphics/PC/WindowDepth.h"
#include "Platform/Clock.h"
#include "Platform/DisplayLoss.h"
#include "Platform/OnlineClient.h"
#include "Platform/Power.h"
#include "Sound/Manager.h"
#include "System/LeaderboardManager.h"
#include "System/Log.h"
#include "System/TrophyManager.h"
#include "System/UgcManager.h"
#include "Video/TheoraVideoManager.h"
#include "ZIRK.h"
#include "app/CrashHandler.h"
#include "app/FramePacer.h"
#include "app/Game.h"
#include "app/GameStartup.h"
#include "app/Manager.h"
#include "app/SaveDataPaths.h"
#include "lua/LuaEngine.h"

using ZIRK::Graphics::g_GraphicsManager;

namespace {

double ReadWindowClock()
{
    return glfwGetTime();
}

void SleepFor(double seconds)
{
    ZIRK::Platform::SleepSeconds(seconds);
}

// The client keeps its files in the save folder, so it needs one that can be written.
void StartOnlineServices()
{
    if (!ZIRK::Filesys::g_SaveDataManager.IsWritable() || !ZIRK::Platform::StartOnlineClient(SaveDataPath))
        return;
    ZIRK::System::g_TrophyManager.RequestStats();
    ZIRK::System::g_LeaderboardManager.Init();
    ZIRK::System::g_UgcManager.SetEnabled(true);
}

// Colour read-backs stay unclamped where the context can do it.
void UnclampReadColor()
{
    if (!g_GraphicsManager.HasContext())
        return;
    if (epoxy_has_gl_extension("GL_ARB_color_buffer_float") || epoxy_gl_version() >= 30)
        glClampColor(GL_CLAMP_READ_COLOR, GL_FALSE);
}

void UpdateVideo()
{
    static float lastTime = 0.0f;
    const float now = static_cast<float>(glfwGetTime());
    g_TheoraVideoManager.update(now - lastTime);
    lastTime = now;
}

// Without a window (it could not be opened) there is nothing to wait for: the loop ends.
// A lost display ends the loop like a close request, so the shutdown stays ordered.
bool IsCloseRequested()
{
    if (ZIRK::Platform::IsDisplayLost())
    {
        Log(LOG_WARN, "The connection to the display was lost; closing.\n");
        std::fprintf(stderr, "The connection to the display was lost; closing.\n");
        return true;
    }
    GLFWwindow* window = g_GraphicsManager.GetWindow();
    return window == nullptr || glfwWindowShouldClose(window);
}

// quitAfterFrames: the loop ends after that many frames, as on a close request; 0 for never.
void RunFrames(int quitAfterFrames)
{
    FramePacer pacer(&ReadWindowClock, &SleepFor);
    for (int frame = 1;; ++frame)
    {
        pacer.BeginFrame();
        if (ZIRK::Platform::IsOnlineUserAvailable())
            ZIRK::Platform::RunOnlineClientCallbacks();
        ZIRK::Sound::g_SoundManager.Update();
        UpdateVideo();
        g_Manager->Update();
        g_Manager->Render();
        if (g_Game != nullptr && g_LuaEngine != nullptr)
            g_LuaEngine->GcStep();
        if (IsCloseRequested() || frame == quitAfterFrames)
            break;
        pacer.EndFrame(g_GraphicsManager.GetVerticalSync(), g_Manager->GetCutscenePlayer().IsPlayingVideo());
    }
}

// Without a window the player sees nothing at all, and the log sits in a folder they may
// not know: the reason goes to standard error too.
void ReportNoWindow(const std::string& logPath)
{
    const char* reason = nullptr;
    if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr)
        reason = "there is no display (DISPLAY is not set)";
    else if (glfwGetError(&reason) == GLFW_NO_ERROR || reason == nullptr)
        reason = "the display refused the window";
    // The log reaches its file once the save folder's service runs; the game never got that far.
    ZIRK::Filesys::g_SaveDataManager.Init();
    Log(LOG_ERROR, "No window could be opened: %s\n", reason);
    std::fprintf(stderr, "No window could be opened: %s\nThe log is in %s\n", reason, logPath.c_str());
}

void StopServices(uint32_t timerPeriod)
{
    ZIRK::System::g_UgcManager.SetEnabled(false);
    ZIRK::System::g_TrophyManager.Reset();
    ZIRK::Platform::StopOnlineClient();
    ZIRK::Platform::SetSleepPrevention(false);
    ZIRK::Platform::EndTimerPeriod(timerPeriod);
    ZIRK::Shutdown();
}

} // namespace

int main(int argc, char** argv)
{
    InstallCrashHandler("", "");
    InitSaveDataPaths();
    const std::string logPath = std::string(SaveDataPath) + "log.txt";
    g_LogFile.Open(logPath.c_str(), LogFile::kAllLevels, false);
    LogSaveDataPathReports();
    RemoveUnfinishedSaveWrites();
    InstallCrashHandler(SaveDataPath, logPath.c_str());

    StartOnlineServices();
    ZIRK::Platform::SetSleepPrevention(true);
    const uint32_t timerPeriod = ZIRK::Platform::GetMinimumTimerPeriod();
    ZIRK::Platform::BeginTimerPeriod(timerPeriod);
    Log(LOG_INFO, "timeBeginPeriod( %d )\n", static_cast<int>(timerPeriod));
    // Every frame reaches the window as one whole-screen copy.
    ZIRK::Graphics::SetWindowDepthWanted(false);
    ZIRK::Initialize();
    if (g_GraphicsManager.GetWindow() == nullptr)
    {
        ReportNoWindow(logPath);
        StopServices(timerPeriod);
        return 1;
    }
    UnclampReadColor();
    InitGame(argc, argv);

    RunFrames(ParseQuitAfterFrames(argc, argv));
    const bool runRefused = g_Manager != nullptr && g_Manager->IsRunRefused();

    ShutdownGame();
    StopServices(timerPeriod);
    return runRefused ? 1 : 0;
}
