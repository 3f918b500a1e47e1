// The refills of the compressed and stored entries: LZW chunks, deflate runs and stored blocks,
// each read from the archive in chunks whose sizes the entry's words give.
#include "Filesys/ArchivedFile.h"

#include <cstring>
#include <zlib.h>

#include "Filesys/ArchiveKeystream.h"
#include "System/Log.h"

namespace ZIRK::Filesys {

namespace AF = ArchiveFormat;

uint32_t ArchivedFile::RefillLzw(uint8_t* out)
{
    uint32_t size = 0;
    if (!ReadArchiveWord(size))
        return 0;
    if (size > AF::kMaxChunkSize)
    {
        Log(LOG_ASSERT, "ArchivedFile::refill_buffer LZW compressed buffer overflow.\n");
        m_end = true;
        return 0;
    }
    const uint8_t* codes = TakeChunk(size);
    return codes != nullptr ? m_lzw.DecodeChunk(codes, size, out) : 0;
}

// Mostly the chunk lies whole in the read-ahead buffer and is decoded there, uncopied.
const uint8_t* ArchivedFile::TakeChunk(uint32_t size)
{
    if (m_readAheadFill - m_readAheadIndex < size)
        return ReadChunk(m_input, size) ? m_input : nullptr;
    const uint8_t* chunk = m_readAhead.get() + m_readAheadIndex;
    m_readAheadIndex += size;
    return chunk;
}

// Chunks while a whole one fits in room, and the entry goes on.
uint32_t ArchivedFile::RefillLzwInto(uint8_t* out, uint32_t room)
{
    uint32_t produced = 0;
    while (!m_end && room - produced >= AF::kBlockSize && m_position + produced < m_entry.length)
        produced += RefillLzw(out + produced);
    return produced;
}

// Up to blocks chunks into out (room for that many blocks). Compressed chunks are
// parts of one stream, so a run of them is inflated in one call: the decoder then
// stays on its fast path instead of slowing down at each block's end.
uint32_t ArchivedFile::RefillDeflate(uint8_t* out, uint32_t blocks)
{
    if (m_stored)
        return RefillStored(out, blocks);
    uint32_t gathered = 0;
    uint32_t chunks = 0;
    bool final = false;
    while (chunks < blocks && !final)
    {
        uint32_t word = 0;
        if (!ReadChunkWord(word))
            break;
        const uint32_t size = word & AF::kChunkSizeMask;
        const bool last = (word & AF::kChunkFinalBit) != 0;
        if (!m_stored && !last && size == AF::kBlockSize)
        {
            if (chunks > 0)
            {
                // The stored chunks start here: inflate what came before them first.
                m_heldWord = word;
                m_holdsWord = true;
                break;
            }
            m_stored = true;
        }
        // What came before a broken chunk is still handed out, as one chunk at a time would.
        if (!CheckDeflateChunkSize(size) || !ReadChunk(m_deflateInput.get() + gathered, size))
            break;
        if (m_stored)
        {
            std::memcpy(out, m_deflateInput.get(), size);
            m_keystream->Mask(out, size);
            return size + RefillStored(out + size, blocks - 1);
        }
        gathered += size;
        final = last;
        ++chunks;
    }
    if (chunks == 0)
        return 0;
    // The decompressor keeps its own window, so its output may go anywhere.
    m_inflater->next_in = m_deflateInput.get();
    m_inflater->avail_in = gathered;
    m_inflater->next_out = out;
    m_inflater->avail_out = chunks * AF::kBlockSize;
    inflate(m_inflater, final ? Z_FINISH : Z_NO_FLUSH);
    return chunks * AF::kBlockSize - m_inflater->avail_out;
}

// Stored chunks, at most one block each, read and unmasked straight into out.
uint32_t ArchivedFile::RefillStored(uint8_t* out, uint32_t blocks)
{
    uint32_t produced = 0;
    for (uint32_t chunk = 0; chunk < blocks; ++chunk)
    {
        uint32_t word = 0;
        if (!ReadChunkWord(word))
            break;
        const uint32_t size = word & AF::kChunkSizeMask;
        if (!CheckDeflateChunkSize(size) || !ReadChunk(out + produced, size))
            break;
        m_keystream->Mask(out + produced, size);
        produced += size;
        if ((word & AF::kChunkFinalBit) != 0)
            break;
    }
    return produced;
}

bool ArchivedFile::CheckDeflateChunkSize(uint32_t size)
{
    // A stored chunk goes straight into the output buffer, so it may not exceed a block.
    if (size > AF::kMaxChunkSize || (m_stored && size > AF::kBlockSize))
    {
        Log(LOG_ASSERT, "ArchivedFile::refill_buffer MiniZ compressed buffer overflow.\n");
        m_end = true;
        return false;
    }
    return true;
}

bool ArchivedFile::ReadChunkWord(uint32_t& word)
{
    if (!m_holdsWord)
        return ReadArchiveWord(word);
    word = m_heldWord;
    m_holdsWord = false;
    return true;
}

} // namespace ZIRK::Filesys
