#pragma once

#include "Video/TheoraAudioInterfaceFactoryZIRK.h"

namespace ZIRK::Video {

// Hooks the video player into the engine: its clips' sound goes to the engine's
// audio and the system manager's update drives its clock.
class VideoService
{
public:
    // Installs the audio output with 16 precached frames per clip and hands the
    // player's clock to the system manager.
    void Init();
    // Takes the clock back from the system manager.
    void Shutdown();

private:
    static void Advance(float seconds);

    System::TheoraAudioInterfaceFactoryZIRK m_audioFactory;
};

extern VideoService g_VideoService;

} // namespace ZIRK::Video
