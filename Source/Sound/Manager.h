#pragma once

#include <AL/al.h>
#include <AL/alc.h>

#include "Sound/ManagerBase.h"
#include "System/Thread.h"

namespace ZIRK::Sound {

class SampleSourceBase;

// The engine's one audio service on OpenAL: the device and context, 16 voices
// that samples borrow, and the thread that refills streams every 5 ms.
class Manager : public ManagerBase
{
public:
    static constexpr int kVoiceCount = 16;
    static constexpr int kUpdateIntervalMs = 5;

    Manager() = default;
    ~Manager() override;

    bool Init() override;
    void Shutdown() override;
    void ReleaseSource(SoundSourceBase* source) override;

    // Lends the first voice that is neither playing nor paused; false when all are busy.
    bool AcquireALSource(SampleSourceBase* sample, ALuint& source, ALuint& buffer);
    // Forgets a sample that is going away as the owner of any voice.
    void ReleaseVoices(const SoundSourceBase* source);

private:
    static void RunUpdateThread(void* argument);
    bool OpenDevice();

    ALCcontext* m_context = nullptr;
    ALCdevice* m_device = nullptr;
    SampleSourceBase* m_voiceOwner[kVoiceCount] = {};
    ALuint m_voiceSource[kVoiceCount] = {};
    ALuint m_voiceBuffer[kVoiceCount] = {};
    ZIRK::System::Thread m_thread;
};

extern Manager g_SoundManager;

} // namespace ZIRK::Sound
