/*
 * Decodes a complete Ogg Vorbis file into one block of 16-bit samples. Load reads the file into
 * memory and DecodeAll checks its headers, decodes it through stb_vorbis into a growing block and
 * passes that block to the base class. The temporary blocks free themselves on every return path,
 * so only the finished PCM outlives the call.
 */
#include "Sound/SampleSourceOgg.h"

#include <cstring>
#include <memory>

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include "Filesys/StreamBase.h"
#include "Memory/MemoryManager.h"
#include "Sound/OggDecoder.h"
#include "Sound/OggHeaderCheck.h"
#include "Sound/ResourceFile.h"
#include "System/Log.h"

namespace ZIRK::Sound {

namespace {

// Counted per channel: the decode loop keeps room for at least this many more samples in each
// channel.
constexpr int kChunkValues = 4096;

// Frees memory-manager blocks at the end of a scope unless released.
class Block
{
public:
    explicit Block(size_t size) : m_bytes(ZIRK::Memory::g_MemoryManager.Allocate(size, 1)) {}
    ~Block() { ZIRK::Memory::g_MemoryManager.Free(m_bytes); }
    Block(const Block&) = delete;
    Block& operator=(const Block&) = delete;

    void* Get() const { return m_bytes; }
    void* Release()
    {
        void* bytes = m_bytes;
        m_bytes = nullptr;
        return bytes;
    }
    void Swap(Block& other) { std::swap(m_bytes, other.m_bytes); }

private:
    void* m_bytes;
};

} // namespace

bool SampleSourceOgg::Load(const char* path)
{
    std::unique_ptr<ZIRK::Filesys::StreamBase> file(OpenResourceFile(path));
    if (!file)
        return false;
    const uint32_t size = file->GetLength();
    // The extra byte keeps the request above zero for an empty file.
    Block contents(static_cast<size_t>(size) + 1);
    if (contents.Get() == nullptr)
    {
        Log(LOG_INFO, "memory allocation error.\n");
        return false;
    }
    const uint32_t got = file->Read(contents.Get(), 1, size);
    file.reset();
    return DecodeAll(path, static_cast<const uint8_t*>(contents.Get()), got);
}

bool SampleSourceOgg::Clone(SoundSourceBase* target)
{
    if (SampleSourceOgg* ogg = dynamic_cast<SampleSourceOgg*>(target))
    {
        // The format goes first, because the base Clone submits the data to the target, which then
        // works out its OpenAL format.
        ogg->m_channels = m_channels;
        ogg->m_sampleRate = m_sampleRate;
    }
    return SampleSourceBase::Clone(target);
}

bool SampleSourceOgg::DecodeAll(const char* path, const uint8_t* data, uint32_t size)
{
    if (!OggHeaderCheck::CheckMemory(data, size, path))
    {
        Log(LOG_INFO, "Could not decode OGG file %s.\n", path);
        return false;
    }
    Block work(OggDecoder::kWorkBufferSize);
    if (work.Get() == nullptr)
    {
        Log(LOG_INFO, "memory allocation error.\n");
        return false;
    }
    // The decoder takes its memory from this block, so the block has to outlive it.
    const stb_vorbis_alloc alloc = {static_cast<char*>(work.Get()), static_cast<int>(OggDecoder::kWorkBufferSize)};
    int error = 0;
    stb_vorbis* decoder = stb_vorbis_open_memory(data, static_cast<int>(size), &error, &alloc);
    if (decoder == nullptr)
    {
        Log(LOG_INFO, "Could not decode OGG file %s.\n", path);
        return false;
    }
    const stb_vorbis_info info = stb_vorbis_get_info(decoder);
    m_channels = info.channels;
    m_sampleRate = static_cast<int>(info.sample_rate);
    if (m_channels <= 0)
    {
        stb_vorbis_close(decoder);
        Log(LOG_INFO, "Could not decode OGG file %s.\n", path);
        return false;
    }
    const uint32_t expected = stb_vorbis_stream_length_in_samples(decoder);
    // Reading the error also clears it, so one left by the length query does not carry into
    // decoding.
    stb_vorbis_get_error(decoder);

    // Capacity and fill count single 16-bit values over all channels, so stereo starts with 8192
    // values, or 16384 bytes.
    size_t capacity = static_cast<size_t>(m_channels) * kChunkValues;
    size_t filled = 0;
    Block pcm(capacity * sizeof(int16_t));
    bool ok = pcm.Get() != nullptr;
    while (ok)
    {
        int16_t* values = static_cast<int16_t*>(pcm.Get());
        const int got = stb_vorbis_get_samples_short_interleaved(decoder, m_channels, values + filled,
                                                                  static_cast<int>(capacity - filled));
        if (got <= 0)
            break;
        // The decoder returns samples per channel: 1000 in stereo are 2000 values.
        filled += static_cast<size_t>(got) * static_cast<size_t>(m_channels);
        // Grows before the next read, since a full block would leave no room and the 0 returned
        // would look like the end of the stream.
        if (filled + static_cast<size_t>(m_channels) * kChunkValues > capacity)
        {
            Block grown(capacity * 2 * sizeof(int16_t));
            ok = grown.Get() != nullptr;
            if (ok)
            {
                std::memcpy(grown.Get(), pcm.Get(), filled * sizeof(int16_t));
                // After the swap the old, smaller block is freed at the end of this scope.
                pcm.Swap(grown);
                capacity *= 2;
            }
        }
    }
    stb_vorbis_close(decoder);
    if (!ok)
    {
        Log(LOG_INFO, "memory allocation error.\n");
        return false;
    }
    if (expected == 0 || filled / static_cast<size_t>(m_channels) < expected)
        Log(LOG_WARN, "Ogg file %s ended early after %zu samples: it is truncated or damaged.\n", path,
            filled / static_cast<size_t>(m_channels));
    const uint32_t bytes = static_cast<uint32_t>(filled * sizeof(int16_t));
    // Release gives up ownership; otherwise the block would be freed on return while the sample
    // still uses it.
    return AdoptPcm(pcm.Release(), bytes);
}

} // namespace ZIRK::Sound
