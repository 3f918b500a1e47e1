#pragma once

#include <string>

#include "SoundWriters.h"

// One synthesised sound: a voice gliding from one pitch to another under a rough buzz, mixed
// with filtered noise, fading out.
struct Voice
{
    const char* file;
    double seconds;
    double startHz;
    double endHz;
    // 0 a clean voice, 1 all noise.
    double noise;
    // How fast the sound dies away, per second.
    double decay;
    // Wobble of the pitch, in hertz.
    double wobble;
};

Pcm SynthesiseVoice(const Voice& voice);

// Writes the monsters' voices and effects into RESOURCES/sfx; false when a file could not be written.
bool WriteMonsterSounds(const std::string& resources);
