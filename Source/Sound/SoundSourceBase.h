#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <string>

#include "Sound/QueuedFile.h"

namespace ZIRK::Sound {

// One loaded sound file, shared through SoundHandle. Created only by the sound
// manager, which sets its kind and name.
class SoundSourceBase
{
public:
    enum Kind : int { KIND_SAMPLE = 0, KIND_STREAM = 1 };

    SoundSourceBase() = default;
    SoundSourceBase(const SoundSourceBase&) = delete;
    SoundSourceBase& operator=(const SoundSourceBase&) = delete;
    virtual ~SoundSourceBase();

    virtual void SubmitData(const void* data, uint32_t bytes) = 0;
    virtual uint32_t GetBufferSize() = 0;
    virtual bool QueueFile(const char* path, bool loop);
    virtual void QueuePath(QueuedFile record);
    virtual QueuedFile PopQueuedPath();
    virtual bool HasQueuedPath();
    virtual bool Load(const char* path);
    // Makes target share this source's data; false when the kind cannot be shared.
    virtual bool Clone(SoundSourceBase* target);
    virtual void Unload();
    virtual bool IsLoaded();
    virtual void Play() = 0;
    virtual void Pause() = 0;
    virtual void Resume() = 0;
    virtual bool IsPlaying() = 0;
    virtual void Stop() = 0;
    virtual void SetLooping(bool looping);
    virtual bool IsLooping();
    virtual void SetVolume(float volume) = 0;
    virtual float GetVolume() = 0;
    virtual void SetPan(float pan) = 0;
    virtual float GetPan() = 0;
    virtual void SetPitch(float pitch) = 0;
    virtual float GetPitch() = 0;
    virtual int GetChannels() = 0;
    // 0 for 8-bit samples, 1 for 16-bit.
    virtual int GetSampleFormat() = 0;
    virtual int GetSampleRate() = 0;

    int GetKind() const { return m_kind; }
    void SetKind(int kind) { m_kind = kind; }
    const std::string& GetName() const { return m_name; }
    void SetName(const char* name) { m_name = name; }

protected:
    int m_kind = KIND_SAMPLE;
    uint8_t m_loaded = 0;
    // Read by the sound thread while a stream decodes.
    std::atomic<uint8_t> m_looping{0};
    std::string m_name;
    std::deque<QueuedFile> m_queue;
};

} // namespace ZIRK::Sound
