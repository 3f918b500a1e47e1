#pragma once

#include <cstdint>
#include <string>

#include "audio/SoundSample.h"

// A sound effect: up to five samples, one picked at random on each start.
struct SoundEntry
{
    static constexpr int kMaxSamples = 5;

    // The first frame at which the effect may start again; -1 when it never played.
    int nextPlayFrame = -1;
    SoundSample samples[kMaxSamples];
    int sampleCount = 0;
    // The volume last requested by Play or AdjustVolume.
    float volume = 0.0f;
    uint8_t preloaded = 0;
    // Set once the missing samples were logged: a sound played all through the run says so once.
    uint8_t noSamplesLogged = 0;
    int id = 0;
    std::string name;
};
