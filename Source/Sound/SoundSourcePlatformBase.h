#pragma once

#include <AL/al.h>

#include "Sound/SoundSourceBase.h"

namespace ZIRK::Sound {

// The OpenAL side shared by samples and streams: the bound source and the
// volume, pan and pitch wanted on it.
class SoundSourcePlatformBase : public SoundSourceBase
{
public:
    void Pause() override;
    void Resume() override;
    bool IsPlaying() override;
    void SetVolume(float volume) override;
    float GetVolume() override { return m_volume; }
    // -1 left, 0 in front, 1 right, at unit distance from the listener.
    void SetPan(float pan) override;
    float GetPan() override { return m_pan; }
    void SetPitch(float pitch) override;
    float GetPitch() override { return m_pitch; }

    ALuint GetALSource() const { return m_alSource; }
    // Another sample took the voice: later operations no longer reach it.
    void UnbindALSource() { m_alSource = 0; }

protected:
    // The OpenAL format of this source's data, 0 when unknown.
    ALenum GetALFormat();
    bool IsALPlaying();
    ALint GetALState();

    // Sample kinds keep their PCM here; streams leave them zero.
    const void* m_pcmData = nullptr;
    uint32_t m_pcmSize = 0;
    ALenum m_alFormat = 0;
    ALuint m_alSource = 0;
    float m_volume = 1.0f;
    float m_pan = 0.0f;
    float m_pitch = 1.0f;
};

} // namespace ZIRK::Sound
