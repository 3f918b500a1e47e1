#pragma once

#include <cstdint>

#include "Sound/SoundInstance.h"

// One stream the music manager plays and fades.
struct MusicChannel
{
    ZIRK::Sound::SoundInstance instance;
    // The fade level, moved towards targetVolume by fadeSpeed of the distance each update.
    float volume = 1.0f;
    float targetVolume = 1.0f;
    float fadeSpeed = 0.08f;
    // Playing as far as the manager knows.
    uint8_t active = 0;
    // Updates since the channel started.
    int frames = 0;
};
