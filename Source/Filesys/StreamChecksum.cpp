/*
 * Feeds the bytes between a save stream's header and trailer to SaveChecksum in chunks, which
 * moves the stream's position.
 */
#include "Filesys/StreamChecksum.h"

#include "Filesys/StreamBase.h"
#include "System/SaveChecksum.h"

namespace {

constexpr uint32_t kStreamHeaderSize = 16;
constexpr uint32_t kStreamTrailerSize = 4;
constexpr uint32_t kStreamChunkSize = 4096;

} // namespace

uint32_t ComputeStreamChecksum(ZIRK::Filesys::StreamBase& stream)
{
    SaveChecksum checksum(SaveChecksum::MODE_TABLE_CRC, kSaveChecksumStart);
    const uint32_t length = stream.GetLength();
    // With 20 bytes or fewer there is no payload, and the subtraction below would wrap.
    if (length <= kStreamHeaderSize + kStreamTrailerSize)
        return checksum.GetValue();

    uint32_t remaining = length - kStreamHeaderSize - kStreamTrailerSize;
    if (stream.Seek(static_cast<int32_t>(kStreamHeaderSize), 0) != 0)
        return checksum.GetValue();
    uint8_t chunk[kStreamChunkSize];
    while (remaining > 0)
    {
        // A length of 5000 leaves 4980 bytes, read as 4096 and then 884.
        const uint32_t wanted = remaining < kStreamChunkSize ? remaining : kStreamChunkSize;
        const uint32_t got = stream.Read(chunk, 1, wanted);
        checksum.Update(chunk, got);
        // Without this a stream that returns nothing would loop forever.
        if (got < wanted)
            break;
        remaining -= got;
    }
    return checksum.GetValue();
}
