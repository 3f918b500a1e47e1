// Reads the input as a tracker song and synthesises its first steps, looping
// between its loop points as a stream does, and from step 0 as a sample render does.

#include <cstdint>
#include <cstring>

#include "Filesys/StreamBase.h"
#include "Sound/OrgSong.h"

namespace {

// Enough steps to wrap short loops; about one stream block of sound keeps each run quick.
constexpr int kMaxSteps = 24;
constexpr uint64_t kMaxBytes = 64u << 10;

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

void Synthesise(ZIRK::Sound::OrgSong& song, bool wrap)
{
    uint64_t bytes = 0;
    for (int step = 0; step < kMaxSteps && bytes < kMaxBytes && song.Step(wrap, wrap); ++step)
        bytes += song.GetBytesPerStep();
    song.ReportClamping();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Steps of more than a second each would make every run slow, not find more.
    if (size >= 8 && (data[6] | data[7] << 8) > 1000)
        return 0;
    ZIRK::Sound::OrgSong song;
    InputStream stream(data, size);
    song.Read(stream);
    Synthesise(song, true);
    stream.Seek(0, 0);
    song.Read(stream);
    Synthesise(song, false);
    return 0;
}
