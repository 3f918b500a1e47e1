// Reads the input as a WAV file the way a sample load does: a header pass that
// learns the data size, then a pass that stores the data in a block of that size.

#include <cstdint>
#include <cstring>
#include <vector>

#include "Filesys/StreamBase.h"
#include "Sound/WavReader.h"

namespace {

class InputStream : public ZIRK::Filesys::StreamBase
{
public:
    InputStream(const uint8_t* data, size_t size) : m_data(data), m_size(static_cast<uint32_t>(size)) {}

    uint32_t GetLength() override { return m_size; }
    uint32_t Tell() override { return m_position; }
    int Seek(int32_t offset, int whence) override
    {
        const int64_t base = whence == 0 ? 0 : whence == 1 ? m_position : m_size;
        const int64_t target = base + offset;
        if (target < 0)
            return -1;
        m_position = static_cast<uint32_t>(target > m_size ? m_size : target);
        return 0;
    }
    uint32_t Read(void* dst, uint32_t size, uint32_t count) override
    {
        const uint64_t wanted = static_cast<uint64_t>(size) * count;
        const uint32_t got = static_cast<uint32_t>(wanted < m_size - m_position ? wanted : m_size - m_position);
        std::memcpy(dst, m_data + m_position, got);
        m_position += got;
        return got;
    }
    uint32_t Write(const void*, uint32_t, uint32_t) override { return 0; }

private:
    const uint8_t* m_data;
    uint32_t m_size;
    uint32_t m_position = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    InputStream stream(data, size);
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
