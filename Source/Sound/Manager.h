#pragma once

#include <AL/al.h>
#include <AL/alc.h>

#include "Sound/ManagerBase.h"
#include "System/Thread.h"

namespace ZIRK::Sound {

// The engine's one audio service on OpenAL: the device and context, 16 voices
// that samples borrow, and the thread that refills streams every 5 ms.
class Manager : public ManagerBase
{
public:
    static constexpr int kUpdateIntervalMs = 5;

    Manager() = default;
    ~Manager() override;

    bool Init() override;
    void Shutdown() override;
    void ReleaseSource(SoundSourceBase* source) override;

private:
    static void RunUpdateThread(void* argument);
    bool OpenDevice();

    ALCcontext* m_context = nullptr;
    ALCdevice* m_device = nullptr;
    ZIRK::System::Thread m_thread;
};

extern Manager g_SoundManager;

} // namespace ZIRK::Sound
