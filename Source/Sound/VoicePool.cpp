/*
 * Lends a fixed set of OpenAL sources, each paired with a buffer, to samples. AcquireALSource
 * picks a voice by its playback state and unbinds the previous owner before handing it over. The
 * owner table holds plain pointers, so Release must be called before a sample is destroyed.
 */
#include "Sound/VoicePool.h"

#include "Sound/SoundSourcePlatformBase.h"
#include "System/Log.h"

namespace ZIRK::Sound {

void VoicePool::Create()
{
    alGenSources(kVoiceCount, m_source);
    alGenBuffers(kVoiceCount, m_buffer);
    m_created = true;
}

void VoicePool::Destroy(bool contextAlive)
{
    for (int i = 0; i < kVoiceCount; ++i)
    {
        // A sample may have moved to another voice since; it is unbound only if it still holds
        // this one.
        if (m_owner[i] != nullptr && m_owner[i]->GetALSource() == m_source[i])
            m_owner[i]->UnbindALSource();
        m_owner[i] = nullptr;
    }
    if (contextAlive)
    {
        alDeleteSources(kVoiceCount, m_source);
        alDeleteBuffers(kVoiceCount, m_buffer);
    }
    for (int i = 0; i < kVoiceCount; ++i)
    {
        m_source[i] = 0;
        m_buffer[i] = 0;
    }
    m_created = false;
}

void VoicePool::Release(const SoundSourceBase* sample)
{
    // Pointers are only compared here, never followed.
    for (SoundSourcePlatformBase*& owner : m_owner)
    {
        if (owner == sample)
            owner = nullptr;
    }
}

bool VoicePool::AcquireALSource(SoundSourcePlatformBase* sample, ALuint& source, ALuint& buffer)
{
    if (!m_created)
        return false;
    int voice = 0;
    for (; voice < kVoiceCount; ++voice)
    {
        ALint state = AL_INITIAL;
        alGetSourcei(m_source[voice], AL_SOURCE_STATE, &state);
        // A lent voice counts as busy only once it plays, so another call before then can lend it
        // again.
        if (state != AL_PLAYING && state != AL_PAUSED)
            break;
    }
    if (voice == kVoiceCount)
        return false;
    alGetError();
    SoundSourcePlatformBase* previous = m_owner[voice];
    if (previous != nullptr && previous->GetALSource() == m_source[voice])
        previous->UnbindALSource();
    m_owner[voice] = sample;
    alSourceStop(m_source[voice]);
    // Detaches the old sound, because OpenAL refuses new data for a buffer that a source still
    // uses.
    alSourcei(m_source[voice], AL_BUFFER, 0);
    const ALenum error = alGetError();
    if (error != AL_NO_ERROR)
    {
        Log(LOG_INFO, "OpenAL error: %d\n", error);
        return false;
    }
    source = m_source[voice];
    buffer = m_buffer[voice];
    return true;
}

} // namespace ZIRK::Sound
