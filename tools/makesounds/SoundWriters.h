#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Interleaved samples in [-1, 1].
struct Pcm
{
    int channels = 1;
    int rate = 22050;
    std::vector<float> samples;

    size_t Frames() const { return samples.size() / static_cast<size_t>(channels); }
};

// A tracker song as the engine reads it.
struct OrgSongData
{
    struct Note
    {
        uint32_t position;
        uint8_t key;
        uint8_t length;
        uint8_t volume;
        uint8_t pan;
    };
    struct Track
    {
        uint16_t fineTune = 1000;
        uint8_t wave = 0;
        uint8_t pipi = 0;
        std::vector<Note> notes;
    };

    uint16_t wait = 100;
    uint8_t beatsPerMeasure = 4;
    uint8_t stepsPerBeat = 4;
    int32_t loopStart = 0;
    int32_t loopEnd = 0;
    Track tracks[16];
};

bool WriteWav(const std::string& path, const Pcm& pcm, int bitsPerSample);
bool WriteOgg(const std::string& path, const Pcm& pcm, float quality);
bool WriteOrg(const std::string& path, const OrgSongData& song);
