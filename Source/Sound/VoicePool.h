#pragma once

#include <AL/al.h>

namespace ZIRK::Sound {

class SoundSourceBase;
class SoundSourcePlatformBase;

// The 16 OpenAL voices that samples borrow; a voice goes to the next sample
// once it neither plays nor pauses.
class VoicePool
{
public:
    static constexpr int kVoiceCount = 16;

    // Makes the voices on the current context.
    void Create();
    // Takes every voice back from its sample; deletes the OpenAL objects when the context still stands.
    void Destroy(bool contextAlive);
    // Lends the first voice that is neither playing nor paused; false when all are busy.
    bool AcquireALSource(SoundSourcePlatformBase* sample, ALuint& source, ALuint& buffer);
    // Forgets a sample that is going away as the owner of any voice.
    void Release(const SoundSourceBase* sample);

private:
    bool m_created = false;
    SoundSourcePlatformBase* m_owner[kVoiceCount] = {};
    ALuint m_source[kVoiceCount] = {};
    ALuint m_buffer[kVoiceCount] = {};
};

// Outlives the sound manager at exit: defined beside it, before it.
extern VoicePool g_SoundVoices;

} // namespace ZIRK::Sound
