#pragma once

#include <cstdint>

namespace ZIRK::Filesys { class StreamBase; }

namespace ZIRK::Sound {

// The 16-byte "fmt " chunk as stored.
struct WavFormat
{
    uint16_t formatTag = 0;
    uint16_t channels = 0;
    uint32_t sampleRate = 0;
    uint32_t byteRate = 0;
    uint16_t blockAlign = 0;
    uint16_t bitsPerSample = 0;
};

// Where the sample bytes of a "data" chunk go; size is set to what was stored.
struct WavData
{
    uint8_t* bytes = nullptr;
    uint32_t capacity = 0;
    uint32_t size = 0;
};

// Walks the chunks of a RIFF/WAVE stream from its start. With no data out it
// stops at the first sample byte; in header-only mode it stops after learning
// the data size. Sizes that reach past the end of the stream are held to it.
// Returns the size of the "data" chunk, 0 when there is none.
uint32_t ReadWavChunks(ZIRK::Filesys::StreamBase& stream, WavFormat& format, WavData* data, bool headerOnly);

} // namespace ZIRK::Sound
