#pragma once

#include <string>

#include "Sound/SoundInstance.h"

// One alternative sample of a sound effect.
struct SoundSample
{
    std::string path;
    ZIRK::Sound::SoundInstance instance;
    // Read and kept; the choice at play time is uniform.
    int weight = 1;
};
