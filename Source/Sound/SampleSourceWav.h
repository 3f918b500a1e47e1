#pragma once

#include "Sound/SampleSourceBase.h"
#include "Sound/WavReader.h"

namespace ZIRK::Sound {

class SampleSourceWav : public SampleSourceBase
{
public:
    bool Load(const char* path) override;
    // Clones take the format too, so they play at the right rate.
    bool Clone(SoundSourceBase* target) override;
    int GetChannels() override { return m_format.channels; }
    int GetSampleFormat() override { return m_format.bitsPerSample == 16 ? 1 : 0; }
    int GetSampleRate() override { return static_cast<int>(m_format.sampleRate); }

private:
    WavFormat m_format;
};

} // namespace ZIRK::Sound
