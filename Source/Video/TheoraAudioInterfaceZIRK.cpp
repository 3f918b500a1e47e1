/*
 * Converts a clip's float samples to 16-bit buffers, queues them on an OpenAL source and derives
 * the clip's time from what the source has finished. insertData fills a staging buffer,
 * QueueBuffer hands it over when full and records it in a ring, and update removes played buffers
 * and counts their frames. Queued and played frames are both counted from the clip's start, so
 * seek has to reset them together. When no source could be made, m_alSource stays 0 and insertData
 * and update return at once.
 */
#include "Video/TheoraAudioInterfaceZIRK.h"

#include <AL/alc.h>

#include "System/Log.h"
#include "Video/TheoraVideoClip.h"

namespace ZIRK::System {

namespace {

constexpr float kSampleScale = 32767.0f;

// The sound manager makes the one OpenAL context; without it the clip plays silent.
bool IsAudioReady()
{
    return alcGetCurrentContext() != nullptr;
}

} // namespace

TheoraAudioInterfaceZIRK::TheoraAudioInterfaceZIRK(TheoraVideoClip* clip, int channels, int frequency)
    : TheoraAudioInterface(clip, channels, frequency)
{
    if (!IsAudioReady())
        return;
    // Room for a tenth of a second, counted in samples across channels: stereo at 44100 Hz gives
    // 8820 samples, or 4410 frames.
    m_capacity = channels * frequency / 10;
    m_buffer = new int16_t[m_capacity];
    alGenSources(1, &m_alSource);
    if (alGetError() != AL_NO_ERROR)
    {
        m_alSource = 0;
        return;
    }
    // Reached only with a working source, so a silent output does not become the clip's clock.
    clip->setTimer(this);
}

TheoraAudioInterfaceZIRK::~TheoraAudioInterfaceZIRK()
{
    delete[] m_buffer;
    if (m_alSource != 0)
    {
        // Stopping marks all queued buffers as processed, and only processed buffers can be
        // unqueued. They go before the source because OpenAL refuses to delete a buffer still
        // attached to one.
        alSourceStop(m_alSource);
        while (m_pendingCount > 0)
            PopOldestBuffer();
        alDeleteSources(1, &m_alSource);
    }
    const ALenum error = IsAudioReady() ? alGetError() : AL_NO_ERROR;
    if (error != AL_NO_ERROR)
        Log(LOG_INFO, "Error destroying Theora Audio Interface: %d\n", error);
}

void TheoraAudioInterfaceZIRK::insertData(float* samples, int count)
{
    if (m_alSource == 0)
        return;
    for (int i = 0; i < count; ++i)
    {
        if (m_fill < m_capacity)
        {
            // Without the clamp, a sample beyond 1 would not fit in 16 bits after scaling.
            const float clamped = samples[i] < -1.0f ? -1.0f : (samples[i] > 1.0f ? 1.0f : samples[i]);
            m_buffer[m_fill++] = static_cast<int16_t>(clamped * kSampleScale);
        }
        // Only full buffers are queued; a remainder waits for later samples. From 10000 samples
        // with a capacity of 8820, 1180 stay behind.
        if (m_fill == m_capacity)
            QueueBuffer();
    }
}

void TheoraAudioInterfaceZIRK::QueueBuffer()
{
    const int channels = getNumChannels();
    if (m_pendingCount == kMaxPending)
    {
        // OpenAL has not played a whole queue of tenths of a second: the tenth is lost.
        Log(LOG_WARN, "Video sound queue is full; a tenth of a second is dropped.\n");
        m_fill = 0;
        return;
    }
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    // The size is in bytes, two per sample. OpenAL copies the data, so the staging buffer can be
    // refilled at once.
    alBufferData(buffer, channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, m_buffer,
                 static_cast<ALsizei>(m_fill * 2), getFrequency());
    alSourceQueueBuffers(m_alSource, 1, &buffer);
    const int frames = m_fill / channels;
    m_queuedFrames += frames;
    // The ring wraps: with front 60 and 10 pending, the new entry goes to slot 70 % 64 = 6.
    m_pending[(m_pendingFront + m_pendingCount) % kMaxPending] = {buffer, frames};
    ++m_pendingCount;
    m_fill = 0;
    ALint state = 0;
    alGetSourcei(m_alSource, AL_SOURCE_STATE, &state);
    // A paused clock keeps its sound paused too; play starts it.
    if (state != AL_PLAYING && !isPaused())
        alSourcePlay(m_alSource);
}

int TheoraAudioInterfaceZIRK::PopOldestBuffer()
{
    if (m_pendingCount == 0)
        return 0;
    const PendingBuffer oldest = m_pending[m_pendingFront];
    m_pendingFront = (m_pendingFront + 1) % kMaxPending;
    --m_pendingCount;
    ALuint buffer = oldest.buffer;
    // OpenAL unqueues from the head, in the same order as the ring. The buffer must be processed
    // already, so callers stop the source or check the processed count first.
    alSourceUnqueueBuffers(m_alSource, 1, &buffer);
    alDeleteBuffers(1, &buffer);
    return oldest.frames;
}

float TheoraAudioInterfaceZIRK::GetBufferedTime() const
{
    return static_cast<float>(m_queuedFrames - m_playedFrames) / static_cast<float>(getFrequency());
}

void TheoraAudioInterfaceZIRK::update(float timeDelta)
{
    if (m_alSource == 0)
        return;
    ALint processed = 0;
    alGetSourcei(m_alSource, AL_BUFFERS_PROCESSED, &processed);
    for (int i = 0; i < processed && m_pendingCount > 0; ++i)
        m_playedFrames += PopOldestBuffer();
    // OpenAL measures this offset from the start of the remaining queue, so it is read after the
    // played buffers are removed. Until another buffer finishes, timeDelta alone advances it. At
    // 44100 Hz, 44100 played frames, an offset of 0.02 and a delta of 0.016 give 1.036 seconds.
    if (processed > 0)
        alGetSourcef(m_alSource, AL_SEC_OFFSET, &m_secOffset);
    m_secOffset += timeDelta;
    float time = static_cast<float>(m_playedFrames) / static_cast<float>(getFrequency()) + m_secOffset;
    const float duration = getClip()->getDuration();
    if (duration > 0.0f && time > duration)
        time = duration;
    m_time = time;
}

void TheoraAudioInterfaceZIRK::pause()
{
    if (m_alSource != 0)
        alSourcePause(m_alSource);
    TheoraTimer::pause();
}

void TheoraAudioInterfaceZIRK::play()
{
    TheoraTimer::play();
    // With nothing queued the source is left alone; QueueBuffer starts it when sound arrives.
    if (m_alSource != 0 && m_pendingCount > 0)
        alSourcePlay(m_alSource);
}

void TheoraAudioInterfaceZIRK::seek(float time)
{
    if (m_alSource != 0)
    {
        alSourceStop(m_alSource);
        while (m_pendingCount > 0)
            PopOldestBuffer();
    }
    // Samples staged for the old position are discarded as well.
    m_fill = 0;
    m_secOffset = 0.0f;
    m_time = time;
    // Equal counters mean nothing is buffered, and the clock resumes from the target: 2.5 seconds
    // at 48000 Hz sets both to 120000.
    m_playedFrames = m_queuedFrames = static_cast<int>(static_cast<float>(getFrequency()) * time);
}

} // namespace ZIRK::System
