// Reads the input as an Ogg Vorbis file the way a stream does (header check, then the
// decoder on the file) and decodes its first chunks twice; the in-memory check of a sample
// load must agree with the check on the file.

#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

#include "Sound/OggDecoder.h"
#include "Sound/OggHeaderCheck.h"

namespace {

// A few chunks reach every decoding path a long stream has (setup, packets across pages,
// the rewind); decoding seconds of sound per input left the fuzzer a few thousand runs.
constexpr int kMaxValues = 16384;
constexpr int kChunkValues = 4096;
// Larger inputs only add pages of the same kind.
constexpr size_t kMaxInputSize = 64 * 1024;

// The decoder reads files, so each input goes through one in /tmp, removed at exit.
struct InputFile
{
    const std::string path = "/tmp/fuzz-ogg-" + std::to_string(getpid()) + ".ogg";
    ~InputFile() { std::remove(path.c_str()); }
};

const std::string& InputPath()
{
    static const InputFile file;
    return file.path;
}

bool WriteInput(const uint8_t* data, size_t size)
{
    std::FILE* file = std::fopen(InputPath().c_str(), "wb");
    if (file == nullptr)
        return false;
    const bool written = std::fwrite(data, 1, size, file) == size;
    return std::fclose(file) == 0 && written;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > kMaxInputSize || !WriteInput(data, size))
        return 0;
    const bool acceptedInMemory = ZIRK::Sound::OggHeaderCheck::CheckMemory(data, static_cast<uint32_t>(size), "fuzz.ogg");
    ZIRK::Sound::OggDecoder decoder;
    const bool opened = decoder.Open(InputPath().c_str());
    if (opened && !acceptedInMemory)
        __builtin_trap();
    if (!opened)
        return 0;
    static int16_t values[kChunkValues];
    for (int pass = 0; pass < 2; ++pass)
    {
        int decoded = 0;
        int got = 0;
        while (decoded < kMaxValues && (got = decoder.Decode(values, kChunkValues)) > 0)
            decoded += got * decoder.GetChannels();
        decoder.Rewind();
    }
    return 0;
}
