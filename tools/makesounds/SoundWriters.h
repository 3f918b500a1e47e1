/*
 * Carries generated samples and songs to the file writers declared below, which report back with a
 * bool.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "OrgSongData.h"

// Interleaved samples in [-1, 1].
struct Pcm
{
    int channels = 1;
    int rate = 22050;
    std::vector<float> samples;

    // Needs channels above 0.
    size_t Frames() const { return samples.size() / static_cast<size_t>(channels); }
};

bool WriteWav(const std::string& path, const Pcm& pcm, int bitsPerSample);
bool WriteOgg(const std::string& path, const Pcm& pcm, float quality);
bool WriteOrg(const std::string& path, const OrgSongData& song);
