// Reads the input as a WAV file the way a sample load does: a header pass that
// learns the data size, then a pass that stores the data in a block of that size.

#include <cstdint>
#include <vector>

#include "FuzzSupport.h"
#include "Sound/WavReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ZIRK::Filesys::BufferedStream stream;
    LoadFuzzInput(stream, data, size);
    ZIRK::Sound::WavFormat format;
    ZIRK::Sound::WavData header;
    const uint32_t dataSize = ZIRK::Sound::ReadWavChunks(stream, format, &header, true);
    if (dataSize > size)
        __builtin_trap();
    std::vector<uint8_t> block(dataSize);
    ZIRK::Sound::WavData samples{block.data(), dataSize, 0};
    ZIRK::Sound::ReadWavChunks(stream, format, &samples, false);
    ZIRK::Sound::ReadWavChunks(stream, format, nullptr, false);
    return 0;
}
