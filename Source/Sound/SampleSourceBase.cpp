/*
 * Keeps a whole decoded sound in a counted block and plays it through a borrowed OpenAL voice. A
 * derived class decodes its file and hands the block to AdoptPcm; Clone then shares that block
 * instead of copying it. The plain data pointer used by Play is valid only while the counted
 * reference is held, so Unload clears both together.
 */
#include "Sound/SampleSourceBase.h"

#include "Memory/MemoryManager.h"
#include "Sound/VoicePool.h"
#include "System/Log.h"

namespace ZIRK::Sound {

SampleSourceBase::~SampleSourceBase()
{
    SampleSourceBase::Stop();
    SampleSourceBase::Unload();
    g_SoundVoices.Release(this);
}

void SampleSourceBase::SubmitData(const void* data, uint32_t bytes)
{
    m_pcmData = data;
    m_pcmSize = bytes;
    // Asks the derived class for its format, so that has to be set before the data is submitted.
    m_alFormat = GetALFormat();
}

uint32_t SampleSourceBase::GetBufferSize()
{
    return m_pcm ? m_pcm->GetSize() : 0;
}

bool SampleSourceBase::AdoptPcm(void* bytes, uint32_t size)
{
    if (!m_pcm.Reset(new SourceData(bytes, size)))
        return false;
    m_loaded = 1;
    SubmitData(bytes, size);
    return true;
}

bool SampleSourceBase::Clone(SoundSourceBase* target)
{
    SampleSourceBase* sample = dynamic_cast<SampleSourceBase*>(target);
    if (sample == nullptr || !m_pcm)
        return false;
    sample->m_pcm = m_pcm;
    sample->SubmitData(m_pcm->GetBytes(), m_pcm->GetSize());
    return SoundSourceBase::Clone(target);
}

void SampleSourceBase::Unload()
{
    m_pcm = ZIRK::ReferencePtr<SourceData>();
    m_pcmData = nullptr;
    m_pcmSize = 0;
    SoundSourceBase::Unload();
}

void SampleSourceBase::Play()
{
    Stop();
    if (IsPlaying() || m_pcmData == nullptr || m_pcmSize == 0)
        return;
    ALuint buffer = 0;
    if (!g_SoundVoices.AcquireALSource(this, m_alSource, buffer))
        return;
    alSourcei(m_alSource, AL_LOOPING, m_looping ? AL_TRUE : AL_FALSE);
    alBufferData(buffer, m_alFormat, m_pcmData, static_cast<ALsizei>(m_pcmSize), GetSampleRate());
    alSourcei(m_alSource, AL_BUFFER, static_cast<ALint>(buffer));
    // The voice is borrowed, so this sound's own volume and pitch are put on it before it starts.
    SetVolume(m_volume);
    SetPitch(m_pitch);
    alSourcePlay(m_alSource);
}

void SampleSourceBase::Stop()
{
    if (IsPlaying())
        alSourceStop(m_alSource);
}

void SampleSourceBase::SetLooping(bool looping)
{
    const uint8_t flag = looping ? 1 : 0;
    if (flag == m_looping)
        return;
    m_looping = flag;
    // Without a voice only the flag is kept, and Play applies it later.
    if (m_alSource != 0)
        alSourcei(m_alSource, AL_LOOPING, looping ? AL_TRUE : AL_FALSE);
}

} // namespace ZIRK::Sound
