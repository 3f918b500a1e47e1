/*
 * Connects the global video manager to the engine: Init installs the sound factory, the queue
 * length and the frame clock, and Advance passes each tick on to the clips.
 */
#include "Video/VideoService.h"

#include "System/SystemManager.h"
#include "Video/TheoraVideoManager.h"

namespace ZIRK::Video {

namespace {

constexpr int kPrecachedVideoFrames = 16;

} // namespace

VideoService g_VideoService;

void VideoService::Init()
{
    // The manager keeps a pointer to this member, so the service must outlive the clips' creation.
    g_TheoraVideoManager.setAudioInterfaceFactory(&m_audioFactory);
    g_TheoraVideoManager.setDefaultNumPrecachedFrames(kPrecachedVideoFrames);
    System::g_SystemManager.SetFrameClock(Advance);
}

void VideoService::Shutdown()
{
    // Only the clock is removed; open clips stay with the manager but no longer advance through
    // it.
    System::g_SystemManager.SetFrameClock(nullptr);
}

void VideoService::Advance(float seconds)
{
    g_TheoraVideoManager.update(seconds);
}

} // namespace ZIRK::Video
