/*
 * Builds an archive in memory and can write it to disk. After a zero-filled header come the
 * encoded entries in the order they were added, then a table with one record for each. Build notes
 * an entry's offset, has EncodeEntry append the payload, and collects the record in a separate
 * buffer, since the table's own position is known only after the last payload. The header is
 * filled in last. The path's FNV hash seeds the stored deflate chunks and the scrambler, so the
 * same data under another path can encode differently.
 */
#include "Filesys/ArchiveWriter.h"

#include <cstdio>
#include <cstring>
#include <unordered_map>
#include <zlib.h>

#include "Filesys/ArchiveChecksum.h"
#include "Filesys/ArchiveFormat.h"
#include "Filesys/ArchiveKeystream.h"
#include "Filesys/ArchiveScrambler.h"
#include "Filesys/FileManager.h"
#include "System/Log.h"

namespace ZIRK::Filesys {

namespace AF = ArchiveFormat;

namespace {

void AppendU32(std::vector<uint8_t>& out, uint32_t value)
{
    uint8_t bytes[4];
    AF::WriteU32(bytes, value);
    out.insert(out.end(), bytes, bytes + 4);
}

// Codes packed most significant bit first, the last byte padded with zero bits.
class BitWriter
{
public:
    // The code must fit in width bits, or its high bits would spill into bits still waiting. Fewer
    // than 8 bits wait between calls, so widths up to 25 fit in m_bits. Putting 0x101 in 9 bits on
    // an empty writer emits 0x80 and keeps one bit, a 1, which Finish would pad to another 0x80.
    void Put(uint32_t code, uint32_t width)
    {
        m_bits = (m_bits << width) | code;
        m_pending += width;
        while (m_pending >= 8)
        {
            m_pending -= 8;
            m_bytes.push_back(static_cast<uint8_t>(m_bits >> m_pending));
        }
        m_bits &= (1u << m_pending) - 1;
    }
    // The reference points into this writer, so it must be used before the writer goes away.
    const std::vector<uint8_t>& Finish()
    {
        if (m_pending > 0)
            m_bytes.push_back(static_cast<uint8_t>(m_bits << (8 - m_pending)));
        m_pending = 0;
        return m_bytes;
    }

private:
    std::vector<uint8_t> m_bytes;
    uint32_t m_bits = 0;
    uint32_t m_pending = 0;
};

// Mirrors the reader's dictionary step by step: it adds the entry for a code when
// the code after it is written, never across a chunk boundary, and starts afresh
// with one 8-bit literal when the dictionary is full.
class LzwEncoder
{
public:
    LzwEncoder() { Reset(); }

    // Writes the byte count of the packed codes, then the codes. The dictionary and code width
    // carry over from the chunk before, so chunks must be encoded in stream order.
    void EncodeChunk(const uint8_t* data, uint32_t length, std::vector<uint8_t>& out)
    {
        BitWriter bits;
        uint32_t position = 0;
        uint32_t previous = 0;
        bool first = true;
        while (position < length)
        {
            // Resets while one index is still free, so the highest index is never handed out. The
            // literal that follows adds no entry, because previous belongs to the discarded
            // dictionary; the next code then extends that literal.
            if (!first && m_next + 1 > AF::kLzwDictionarySize - 1)
            {
                Reset();
                bits.Put(data[position], AF::kLzwResetWidth);
                previous = data[position++];
                continue;
            }
            // A match cut short by the end of a chunk may already have a longer string in the
            // dictionary, so adding across the boundary could replace an existing entry.
            if (!first)
            {
                // The width must hold the index about to be assigned, as Match may return it at
                // once: when m_next is 512, 9 bits become 10. For "aaa" in a fresh dictionary, the
                // first code is the literal, the new entry is "aa", and the second code is that
                // entry, covering the other two bytes.
                while (m_next >= (1u << m_width))
                    ++m_width;
                // Added before matching, so a string may use its own new entry.
                Add(previous, data[position]);
            }
            uint32_t matched = 0;
            const uint32_t code = Match(data + position, length - position, matched);
            bits.Put(code, m_width);
            previous = code;
            position += matched;
            first = false;
        }
        const std::vector<uint8_t>& bytes = bits.Finish();
        AppendU32(out, static_cast<uint32_t>(bytes.size()));
        out.insert(out.end(), bytes.begin(), bytes.end());
    }

private:
    void Reset()
    {
        m_children.clear();
        m_next = AF::kLzwFirstCode;
        m_width = AF::kLzwResetWidth;
    }
    void Add(uint32_t prefix, uint8_t character)
    {
        if (m_next < AF::kLzwDictionarySize)
            m_children[(prefix << 8) | character] = m_next++;
    }
    // Takes the longest known string at data by following children one byte at a time. Needs at
    // least one byte available, and never looks past the chunk.
    uint32_t Match(const uint8_t* data, uint32_t available, uint32_t& matched) const
    {
        uint32_t code = data[0];
        matched = 1;
        while (matched < available)
        {
            const auto child = m_children.find((code << 8) | data[matched]);
            if (child == m_children.end())
                break;
            code = child->second;
            ++matched;
        }
        return code;
    }

    // Maps a string's code, shifted left by 8, plus the next byte to the longer string's code.
    // Single bytes are their own codes and have no entry here.
    std::unordered_map<uint32_t, uint32_t> m_children;
    uint32_t m_next = 0;
    uint32_t m_width = 0;
};

// Masks a copy, as the caller's data is const. The size word stays unmasked and carries the final
// flag; block must not exceed kBlockSize.
void AppendStoredChunk(ArchiveKeystream& keystream, const uint8_t* data, uint32_t block, bool last,
                       std::vector<uint8_t>& out)
{
    uint8_t masked[AF::kBlockSize];
    std::memcpy(masked, data, block);
    keystream.Mask(masked, block);
    AppendU32(out, block | (last ? AF::kChunkFinalBit : 0));
    out.insert(out.end(), masked, masked + block);
}

// Each block is one chunk flushed to a byte boundary. A non-final chunk that
// would not come out shorter than a block switches the entry to stored chunks,
// so the reader never meets a compressed non-final chunk of exactly one block.
// Every chunk is a deflate block of its own, and building a block's own code tables
// costs an inflater more than decoding its 1 KB does: the fixed codes read nearly
// twice as fast, for archives about a quarter larger on text.
void EncodeDeflate(uint32_t hash2, const uint8_t* data, uint32_t length, std::vector<uint8_t>& out)
{
    ArchiveKeystream keystream;
    keystream.Seed(hash2);
    z_stream deflater{};
    // Negative window bits select raw deflate, without a zlib header or trailer.
    deflateInit2(&deflater, Z_BEST_COMPRESSION, Z_DEFLATED, -AF::kDeflateWindowBits, 8, Z_FIXED);
    // Once set, this holds to the end of the entry. The block that set it went through the
    // deflater but is written stored, so later compressed output could refer back to data that
    // never appeared in the compressed stream.
    bool stored = false;
    uint8_t compressed[2 * AF::kInputBufferSize];
    for (uint32_t offset = 0; offset < length; offset += AF::kBlockSize)
    {
        const uint32_t block = length - offset < AF::kBlockSize ? length - offset : AF::kBlockSize;
        const bool last = offset + block == length;
        if (!stored)
        {
            deflater.next_in = const_cast<uint8_t*>(data + offset);
            deflater.avail_in = block;
            deflater.next_out = compressed;
            deflater.avail_out = sizeof(compressed);
            // A sync flush ends the chunk on a byte boundary but keeps the window, so later chunks
            // can still match earlier ones.
            deflate(&deflater, last ? Z_FINISH : Z_SYNC_FLUSH);
            const uint32_t size = static_cast<uint32_t>(sizeof(compressed) - deflater.avail_out);
            // The last chunk is exempt and stays compressed at whatever size it comes out.
            stored = !last && size >= AF::kBlockSize;
            if (!stored)
            {
                AppendU32(out, size | (last ? AF::kChunkFinalBit : 0));
                out.insert(out.end(), compressed, compressed + size);
                continue;
            }
        }
        AppendStoredChunk(keystream, data + offset, block, last, out);
    }
    deflateEnd(&deflater);
}

// The key restarts with each entry and the output is as long as the input, with no size in front.
// Applying the same XOR again restores the data.
void EncodeXor(const uint8_t* data, uint32_t length, std::vector<uint8_t>& out)
{
    for (uint32_t i = 0; i < length; ++i)
        out.push_back(data[i] ^ AF::kXorKey[i % AF::kXorKeySize]);
}

void EncodeScrambled(uint32_t hash2, const uint8_t* data, uint32_t length, std::vector<uint8_t>& out)
{
    std::vector<uint8_t> padded(data, data + length);
    // Scramble leaves out bytes beyond the last whole word, so the copy is zero-padded to a
    // multiple of four: 5 bytes become 8. The table keeps the unpadded length.
    padded.resize((static_cast<size_t>(length) + 3) & ~static_cast<size_t>(3), 0);
    ArchiveScrambler scrambler;
    scrambler.Reset(hash2);
    scrambler.Scramble(padded.data(), static_cast<uint32_t>(padded.size()));
    out.insert(out.end(), padded.begin(), padded.end());
}

} // namespace

// Copies the data, so the caller may release its buffer afterwards. Nothing is encoded until
// Build, and adding a path twice gives two entries.
void ArchiveWriter::AddEntry(const std::string& path, const void* data, uint32_t length)
{
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    m_entries.push_back(Entry{path, std::vector<uint8_t>(bytes, bytes + length)});
}

void ArchiveWriter::EncodeLzwInChunks(const uint8_t* data, uint32_t length, uint32_t chunkLength,
                                      std::vector<uint8_t>& out)
{
    // Zero or an oversized chunk length falls back to full blocks.
    if (chunkLength == 0 || chunkLength > AF::kBlockSize)
        chunkLength = AF::kBlockSize;
    // One encoder serves all chunks, so later ones use strings learned in earlier ones.
    LzwEncoder encoder;
    for (uint32_t offset = 0; offset < length; offset += chunkLength)
    {
        const uint32_t chunk = length - offset < chunkLength ? length - offset : chunkLength;
        encoder.EncodeChunk(data + offset, chunk, out);
    }
}

void ArchiveWriter::EncodeEntry(uint8_t method, uint32_t hash2, const uint8_t* data, uint32_t length,
                                std::vector<uint8_t>& out)
{
    switch (method)
    {
    case AF::METHOD_LZW: EncodeLzwInChunks(data, length, AF::kBlockSize, out); break;
    case AF::METHOD_DEFLATE: EncodeDeflate(hash2, data, length, out); break;
    case AF::METHOD_XOR: EncodeXor(data, length, out); break;
    default: EncodeScrambled(hash2, data, length, out); break;
    }
}

bool ArchiveWriter::Build(uint8_t method, std::vector<uint8_t>& out) const
{
    out.clear();
    if (m_entries.size() > AF::kMaxEntries)
    {
        Log(LOG_ERROR, "ArchiveWriter: %zu entries, an archive holds at most %u.\n", m_entries.size(), AF::kMaxEntries);
        return false;
    }
    // Reserving the header first makes every offset count from the start of the archive.
    out.resize(AF::kHeaderSize, 0);
    std::vector<uint8_t> table;
    for (const Entry& entry : m_entries)
    {
        const uint32_t length = static_cast<uint32_t>(entry.data.size());
        const uint32_t hash2 = HashPathFnv(entry.path.c_str());
        // An empty entry appends no payload under any method, so it shares its offset with
        // whatever follows.
        const size_t offset = out.size();
        EncodeEntry(method, hash2, entry.data.data(), length, out);
        // Checked after each payload, which keeps the table offset within a signed 32-bit value
        // too.
        if (out.size() > INT32_MAX)
        {
            Log(LOG_ERROR, "ArchiveWriter: the archive would exceed 2 GB at %s.\n", entry.path.c_str());
            return false;
        }
        // Each record is five 32-bit words, 20 bytes, so three entries make a 60-byte table.
        // Length and checksum describe the plain data, not the encoded payload.
        AppendU32(table, HashPathDjb2(entry.path.c_str()));
        AppendU32(table, hash2);
        AppendU32(table, static_cast<uint32_t>(offset));
        AppendU32(table, length);
        AppendU32(table, ArchiveChecksum::Compute(entry.data.data(), length));
    }
    const uint32_t tableOffset = static_cast<uint32_t>(out.size());
    out.insert(out.end(), table.begin(), table.end());
    std::memcpy(out.data(), AF::kTag, AF::kTagSize);
    out[AF::kMethodOffset] = method;
    AF::WriteU32(out.data() + AF::kTableOffsetOffset, tableOffset);
    AF::WriteU16(out.data() + AF::kEntryCountOffset, static_cast<uint16_t>(m_entries.size()));
    return true;
}

bool ArchiveWriter::WriteFile(const char* path, uint8_t method) const
{
    std::vector<uint8_t> bytes;
    // Building comes before opening, so a failed build leaves an existing file at this path
    // untouched.
    if (!Build(method, bytes))
        return false;
    std::FILE* file = std::fopen(path, "wb");
    if (file == nullptr)
    {
        Log(LOG_ERROR, "ArchiveWriter: cannot write %s.\n", path);
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Closing flushes buffered bytes and can fail even after a full fwrite, so both results count.
    // The file is closed whether or not the write succeeded.
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed)
        Log(LOG_ERROR, "ArchiveWriter: cannot write %s.\n", path);
    return written && closed;
}

} // namespace ZIRK::Filesys
