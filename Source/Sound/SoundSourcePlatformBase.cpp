/*
 * Carries playback control and the volume, pan and pitch settings through to one OpenAL source.
 * The setters store the value first and touch OpenAL only while a source is bound, so the getters
 * answer either way. Source 0 means none is bound, and state queries then report AL_INITIAL.
 */
#include "Sound/SoundSourcePlatformBase.h"

#include <cmath>

#include "System/Log.h"

namespace ZIRK::Sound {

namespace {

constexpr float kHalfPi = 1.5707964f;

} // namespace

ALint SoundSourcePlatformBase::GetALState()
{
    if (m_alSource == 0)
        return AL_INITIAL;
    ALint state = AL_INITIAL;
    alGetSourcei(m_alSource, AL_SOURCE_STATE, &state);
    return state;
}

bool SoundSourcePlatformBase::IsALPlaying()
{
    return GetALState() == AL_PLAYING;
}

bool SoundSourcePlatformBase::IsPlaying()
{
    return m_alSource != 0 && IsALPlaying();
}

void SoundSourcePlatformBase::Pause()
{
    if (IsPlaying())
        alSourcePause(m_alSource);
}

void SoundSourcePlatformBase::Resume()
{
    // alSourcePlay on a source that already plays would restart it from the beginning, hence the
    // check.
    if (m_alSource != 0 && !IsALPlaying())
        alSourcePlay(m_alSource);
}

void SoundSourcePlatformBase::SetVolume(float volume)
{
    m_volume = volume;
    if (m_alSource != 0)
        alSourcef(m_alSource, AL_GAIN, volume);
}

void SoundSourcePlatformBase::SetPan(float pan)
{
    m_pan = pan;
    // The position stays on the unit circle: pan -1 gives (-1, 0, 0), 0 gives (0, 0, 1) and 1
    // gives (1, 0, 0).
    if (m_alSource != 0)
        alSource3f(m_alSource, AL_POSITION, std::cos((pan - 1.0f) * kHalfPi), 0.0f, std::sin((pan + 1.0f) * kHalfPi));
}

void SoundSourcePlatformBase::SetPitch(float pitch)
{
    m_pitch = pitch;
    if (m_alSource != 0)
        alSourcef(m_alSource, AL_PITCH, pitch);
}

ALenum SoundSourcePlatformBase::GetALFormat()
{
    // A channel count other than 1 counts as stereo.
    const bool mono = GetChannels() == 1;
    switch (GetSampleFormat())
    {
    case 0: return mono ? AL_FORMAT_MONO8 : AL_FORMAT_STEREO8;
    case 1: return mono ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
    default:
        Log(LOG_ASSERT, "Unknown audio format.");
        return 0;
    }
}

} // namespace ZIRK::Sound
