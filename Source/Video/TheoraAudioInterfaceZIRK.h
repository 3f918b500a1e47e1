#pragma once

#include <cstdint>

#include <AL/al.h>

#include "Video/TheoraAudioInterface.h"
#include "Video/TheoraTimer.h"

namespace ZIRK::System {

// Plays a clip's decoded sound on an OpenAL source of its own and clocks the clip by
// the sound that has played, smoothed between OpenAL's reports.
class TheoraAudioInterfaceZIRK : public TheoraAudioInterface, public TheoraTimer
{
public:
    // Sound buffers still queued on the source, oldest first.
    static constexpr int kMaxPending = 64;

    TheoraAudioInterfaceZIRK(TheoraVideoClip* clip, int channels, int frequency);
    ~TheoraAudioInterfaceZIRK() override;
    TheoraAudioInterfaceZIRK(const TheoraAudioInterfaceZIRK&) = delete;
    TheoraAudioInterfaceZIRK& operator=(const TheoraAudioInterfaceZIRK&) = delete;

    void insertData(float* samples, int count) override;
    // Seconds of sound handed to OpenAL and not yet played.
    float GetBufferedTime() const;
    // Unqueues and deletes the oldest buffer; its sample frames.
    int PopOldestBuffer();

    void update(float timeDelta) override;
    void pause() override;
    void play() override;
    void seek(float time) override;

    ALuint GetSource() const { return m_alSource; }
    int GetQueuedFrames() const { return m_queuedFrames; }
    int GetPlayedFrames() const { return m_playedFrames; }

private:
    struct PendingBuffer
    {
        ALuint buffer;
        int frames;
    };

    void QueueBuffer();

    ALuint m_alSource = 0;
    int m_fill = 0;
    int m_capacity = 0;
    int16_t* m_buffer = nullptr;
    float m_secOffset = 0.0f;
    int m_queuedFrames = 0;
    int m_playedFrames = 0;
    PendingBuffer m_pending[kMaxPending] = {};
    int m_pendingFront = 0;
    int m_pendingCount = 0;
};

} // namespace ZIRK::System
