#pragma once

#include "Sound/StreamSourceBase.h"
#include "Sound/WavReader.h"

namespace ZIRK::Sound {

// Plays a WAV file's bytes from its first sample onwards; after every short
// read it starts over, so it never reaches the end of its data.
class StreamSourceWav : public StreamSourceBase
{
public:
    bool Load(const char* path) override;
    int32_t Decode(uint8_t* block) override;
    int GetChannels() override { return m_format.channels; }
    int GetSampleFormat() override { return m_format.bitsPerSample == 16 ? 1 : 0; }
    int GetSampleRate() override { return static_cast<int>(m_format.sampleRate); }

private:
    WavFormat m_format;
    uint32_t m_dataStart = 0;
};

} // namespace ZIRK::Sound
