/*
 * Walks a WAV stream chunk by chunk, filling in the format and, on request, the sample bytes. The
 * variable position mirrors the stream's offset, and each branch that continues must advance both
 * to the next chunk. It is 64 bits wide so that a chunk size near 4 GB cannot wrap it. Since the
 * walk can stop at the data chunk, a format chunk behind it is then not read.
 */
#include "Sound/WavReader.h"

#include <algorithm>
#include <cstring>

#include "Filesys/StreamBase.h"
#include "System/Log.h"

namespace ZIRK::Sound {

namespace {

uint16_t ReadU16(const uint8_t* bytes)
{
    // The low byte comes first whatever the host's byte order: 0x44 0xAC gives 0xAC44, or 44,100.
    return static_cast<uint16_t>(bytes[0] | bytes[1] << 8);
}

uint32_t ReadU32(const uint8_t* bytes)
{
    // Each byte is widened before its shift, as a high byte of 0x80 or more would overflow a
    // signed int.
    return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
           static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

// Moves to an absolute position known to lie inside the stream.
void SeekTo(ZIRK::Filesys::StreamBase& stream, uint64_t position)
{
    stream.Seek(static_cast<int32_t>(position), 0);
}

void ReadFormat(ZIRK::Filesys::StreamBase& stream, uint32_t chunkSize, uint64_t& position, uint64_t total,
                WavFormat& format)
{
    // A short chunk is read as far as it goes, the rest of the record stays 0.
    uint8_t bytes[16] = {};
    const uint32_t wanted = static_cast<uint32_t>(std::min<uint64_t>({16, chunkSize, total - position}));
    stream.Read(bytes, 1, wanted);
    format.formatTag = ReadU16(bytes);
    format.channels = ReadU16(bytes + 2);
    format.sampleRate = ReadU32(bytes + 4);
    format.byteRate = ReadU32(bytes + 8);
    format.blockAlign = ReadU16(bytes + 12);
    format.bitsPerSample = ReadU16(bytes + 14);
    // The read has already left the stream at the chunk's end, so no seek is needed. A 14-byte
    // chunk, for example, leaves bitsPerSample at 0.
    if (chunkSize < 16)
    {
        position += chunkSize;
        return;
    }
    position += 16;
    if (chunkSize > 16)
    {
        uint8_t extension[2] = {};
        stream.Read(extension, 1, 2);
        // The next chunk is located from the extension's own length: a 40-byte chunk holds 16
        // bytes of record, 2 of length and 22 of extension.
        position += 2 + ReadU16(extension);
        if (position < total)
            SeekTo(stream, position);
    }
}

} // namespace

uint32_t ReadWavChunks(ZIRK::Filesys::StreamBase& stream, WavFormat& format, WavData* data, bool headerOnly)
{
    const uint64_t total = stream.GetLength();
    uint8_t header[12] = {};
    stream.Seek(0, 0);
    stream.Read(header, 1, sizeof(header));
    if (std::memcmp(header, "RIFF", 4) != 0)
        Log(LOG_ASSERT, "Not RIFF format.\n");
    if (std::memcmp(header + 8, "WAVE", 4) != 0)
        Log(LOG_ASSERT, "Not Wave format.\n");

    // The RIFF tag, its size and the WAVE tag take 4 bytes each.
    uint64_t position = 12;
    while (position < total)
    {
        uint8_t chunk[8] = {};
        // An incomplete chunk header at the end of the stream ends the walk.
        if (stream.Read(chunk, 1, sizeof(chunk)) < sizeof(chunk))
            break;
        position += 8;
        const uint32_t size = ReadU32(chunk + 4);
        if (std::memcmp(chunk, "fmt ", 4) == 0)
        {
            ReadFormat(stream, size, position, total, format);
            continue;
        }
        if (std::memcmp(chunk, "data", 4) == 0)
        {
            // Returns with the stream on the first sample byte, which StreamSourceWav::Load relies
            // on.
            if (data == nullptr)
                return 0;
            const uint64_t left = total > position ? total - position : 0;
            uint32_t stored = size;
            if (stored > left)
            {
                Log(LOG_WARN, "WAV data chunk claims %u bytes, only %llu in the file.\n", size,
                    static_cast<unsigned long long>(left));
                // The cast loses nothing, since left is below a 32-bit size here. A chunk claiming
                // 5,000 bytes with 3,000 left is held to 3,000.
                stored = static_cast<uint32_t>(left);
            }
            data->size = stored;
            if (headerOnly)
                return stored;
            const uint32_t wanted = std::min(stored, data->capacity);
            // Ends up as what the read delivered, or 0 without a target or room. A further data
            // chunk would overwrite both the bytes and the size.
            data->size = wanted > 0 && data->bytes != nullptr ? stream.Read(data->bytes, 1, wanted) : 0;
            // The walk goes on after the whole chunk, however much of it fitted.
            position += stored;
            if (position < total)
                SeekTo(stream, position);
            continue;
        }
        position += size;
        if (position < total)
            SeekTo(stream, position);
    }
    return data != nullptr ? data->size : 0;
}

} // namespace ZIRK::Sound
