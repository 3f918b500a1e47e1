#pragma once

#include "Sound/SampleSourceBase.h"

namespace ZIRK::Sound {

class SampleSourceOgg : public SampleSourceBase
{
public:
    bool Load(const char* path) override;
    // Clones take the format too, so they play at the right rate.
    bool Clone(SoundSourceBase* target) override;
    int GetChannels() override { return m_channels; }
    int GetSampleFormat() override { return m_sampleFormat; }
    int GetSampleRate() override { return m_sampleRate; }

private:
    // Decodes the whole file held in memory into one block of 16-bit values.
    bool DecodeAll(const char* path, const uint8_t* file, uint32_t size);

    int m_channels = 0;
    int m_sampleFormat = 1;
    int m_sampleRate = 0;
};

} // namespace ZIRK::Sound
