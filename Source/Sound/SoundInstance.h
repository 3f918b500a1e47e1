#pragma once

#include <cstdint>

#include "Sound/SoundHandle.h"

namespace ZIRK::Sound {

// The play state one owner keeps for a sound: the handle and the parameters it
// wants on the source. Sources are shared by path, so Apply overwrites what
// another owner of the same source set.
class SoundInstance
{
public:
    SoundInstance() = default;
    SoundInstance(const SoundInstance& other);
    SoundInstance& operator=(const SoundInstance& other);

    // A source is held and reports playing.
    bool IsPlaying() const;
    void SetVolume(float value);
    void SetPitch(float value);
    // Pushes loop, volume, pan and pitch to the source.
    void Apply();
    // Drops the handle and returns every parameter to its default.
    void Reset();

    SoundHandle handle;
    uint8_t loop = 0;
    uint8_t paused = 0;
    float volume = 1.0f;
    float pan = 0.0f;
    float pitch = 1.0f;
};

} // namespace ZIRK::Sound
