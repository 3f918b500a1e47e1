#include "Filesys/ArchivedFile.h"

#include <climits>
#include <cstring>
#include <new>
#include <zlib.h>

#include "Filesys/ArchiveChecksum.h"
#include "Filesys/ArchiveKeystream.h"
#include "Filesys/FileManager.h"
#include "System/Log.h"

namespace ZIRK::Filesys {

namespace AF = ArchiveFormat;

namespace {

// An archive may lie inside another archive; a chain deeper than this (or one that
// loops back to itself) is refused instead of recursing without end.
constexpr int kMaxArchiveNesting = 4;
thread_local int t_archiveNesting = 0;

uint32_t Smaller(uint64_t a, uint64_t b)
{
    return static_cast<uint32_t>(a < b ? a : b);
}

} // namespace

ArchivedFile::ArchivedFile(const ArchiveEntry* entry)
    : m_entry(entry != nullptr ? *entry : ArchiveEntry{})
{
    if (entry == nullptr || entry->archiveIndex >= static_cast<uint32_t>(FileManager::kMaxArchives))
        return;
    const FileManager::ArchiveRecord& record = g_FileManager.GetArchive(static_cast<int>(entry->archiveIndex));
    m_method = record.method;
    if (!CreateDecoder())
        return;
    OpenArchive(record.path);
    Rewind();
}

ArchivedFile::~ArchivedFile()
{
    delete m_archive;
    if (m_inflater != nullptr)
    {
        inflateEnd(m_inflater);
        delete m_inflater;
    }
}

bool ArchivedFile::CreateDecoder()
{
    if (m_method == AF::METHOD_LZW)
    {
        m_lzwDictionary.reset(new (std::nothrow) LzwEntry[AF::kLzwDictionarySize]);
        if (!m_lzwDictionary)
            return false;
        for (uint32_t code = 0; code < AF::kLzwDictionarySize; ++code)
        {
            const uint8_t character = static_cast<uint8_t>(code);
            m_lzwDictionary[code] = LzwEntry{-1, character, character, 1};
        }
        return true;
    }
    if (m_method == AF::METHOD_DEFLATE)
    {
        m_keystream.reset(new (std::nothrow) ArchiveKeystream());
        m_inflater = new (std::nothrow) z_stream();
        if (!m_keystream || m_inflater == nullptr)
            return false;
        if (inflateInit2(m_inflater, -AF::kDeflateWindowBits) != Z_OK)
        {
            delete m_inflater;
            m_inflater = nullptr;
            return false;
        }
    }
    return true;
}

void ArchivedFile::OpenArchive(const char* path)
{
    if (path == nullptr)
        return;
    if (t_archiveNesting >= kMaxArchiveNesting)
    {
        Log(LOG_ERROR, "ArchivedFile: archive %s lies inside itself or nests too deep.\n", path);
        return;
    }
    ++t_archiveNesting;
    m_archive = g_FileManager.Open(path);
    --t_archiveNesting;
}

void ArchivedFile::Rewind()
{
    m_position = 0;
    m_readIndex = 0;
    m_fill = 0;
    m_end = false;
    ResetDecoder();
    if (m_archive == nullptr || m_entry.offset > static_cast<uint32_t>(INT32_MAX) ||
        m_archive->Seek(static_cast<int32_t>(m_entry.offset), 0) != 0)
        m_end = true;
}

void ArchivedFile::ResetDecoder()
{
    switch (m_method)
    {
    case AF::METHOD_LZW:
        ResetLzwDictionary();
        break;
    case AF::METHOD_DEFLATE:
        if (m_inflater != nullptr)
            inflateReset(m_inflater);
        if (m_keystream)
            m_keystream->Seed(m_entry.hash2);
        m_stored = false;
        break;
    case AF::METHOD_XOR:
        break;
    default:
        m_scrambler.Reset(m_entry.hash2);
        break;
    }
}

bool ArchivedFile::VerifyChecksum()
{
    Seek(0, 0);
    ArchiveChecksum checksum;
    uint32_t remaining = m_entry.length;
    while (remaining > 0)
    {
        const uint32_t wanted = Smaller(remaining, AF::kChecksumBlockSize);
        const uint32_t got = Read(checksum.GetBlock(), 1, wanted);
        checksum.FoldBlock(got);
        if (got < wanted)
            break;
        remaining -= got;
    }
    return checksum.GetValue() == m_entry.checksum;
}

int ArchivedFile::Seek(int32_t offset, int whence)
{
    int64_t target = 0;
    switch (whence)
    {
    case 0: target = offset; break;
    case 1: target = static_cast<int64_t>(m_position) + offset; break;
    case 2: target = static_cast<int64_t>(m_entry.length) + offset; break;
    default: return -1;
    }
    if (target < 0)
        target = 0;
    if (target < m_position)
        Rewind();
    Consume(nullptr, Smaller(static_cast<uint64_t>(target) - m_position, UINT32_MAX));
    return 0;
}

uint32_t ArchivedFile::Read(void* dst, uint32_t size, uint32_t count)
{
    return Consume(static_cast<uint8_t*>(dst), Smaller(static_cast<uint64_t>(size) * count, UINT32_MAX));
}

uint32_t ArchivedFile::ReadLine(char* buffer)
{
    uint32_t stored = 0;
    while (stored < kLineScratchSize)
    {
        uint8_t c = 0;
        if (Consume(&c, 1) == 0)
            break;
        buffer[stored++] = static_cast<char>(c);
        if (c == '\n')
            break;
    }
    buffer[stored] = '\0';
    return stored;
}

uint32_t ArchivedFile::Write(const void*, uint32_t, uint32_t)
{
    Log(LOG_ASSERT, "ArchivedFile::Write not implemented.\n");
    return 0;
}

uint32_t ArchivedFile::Consume(uint8_t* dst, uint32_t wanted)
{
    uint32_t done = 0;
    while (done < wanted && !m_end)
    {
        if (m_readIndex >= m_fill)
        {
            Refill();
            continue;
        }
        // Never hand out the padding that may follow the entry's last byte.
        const uint32_t n = Smaller(Smaller(wanted - done, m_fill - m_readIndex), m_entry.length - m_position);
        if (n == 0)
        {
            m_end = true;
            break;
        }
        if (dst != nullptr)
            std::memcpy(dst + done, m_output + m_readIndex, n);
        m_readIndex += n;
        m_position += n;
        done += n;
    }
    return done;
}

void ArchivedFile::Refill()
{
    m_readIndex = 0;
    m_fill = 0;
    if (m_position >= m_entry.length || m_archive == nullptr)
    {
        m_end = true;
        return;
    }
    switch (m_method)
    {
    case AF::METHOD_LZW: RefillLzw(); break;
    case AF::METHOD_DEFLATE: RefillDeflate(); break;
    case AF::METHOD_XOR: RefillXor(); break;
    default: RefillScrambled(); break;
    }
}

// Data that end before the entry does (a truncated archive, or an entry placed
// past the end of the file) end the entry rather than being waited for.
bool ArchivedFile::ReadArchiveWord(uint32_t& word)
{
    uint8_t bytes[4];
    if (m_archive->Read(bytes, 1, 4) != 4)
    {
        m_end = true;
        return false;
    }
    word = AF::ReadU32(bytes);
    return true;
}

bool ArchivedFile::ReadChunk(uint32_t size)
{
    if (m_archive->Read(m_input, 1, size) != size)
    {
        m_end = true;
        return false;
    }
    return true;
}

void ArchivedFile::RefillLzw()
{
    uint32_t size = 0;
    if (!ReadArchiveWord(size))
        return;
    if (size > AF::kMaxChunkSize)
    {
        Log(LOG_ASSERT, "ArchivedFile::refill_buffer LZW compressed buffer overflow.\n");
        m_end = true;
        return;
    }
    if (ReadChunk(size))
        m_fill = DecodeLzwChunk(size);
}

void ArchivedFile::RefillDeflate()
{
    uint32_t word = 0;
    if (!ReadArchiveWord(word))
        return;
    const uint32_t size = word & AF::kChunkSizeMask;
    const bool final = (word & AF::kChunkFinalBit) != 0;
    if (!m_stored && !final && size == AF::kBlockSize)
        m_stored = true;
    // A stored chunk goes straight into the output buffer, so it may not exceed a block.
    if (size > AF::kMaxChunkSize || (m_stored && size > AF::kBlockSize))
    {
        Log(LOG_ASSERT, "ArchivedFile::refill_buffer MiniZ compressed buffer overflow.\n");
        m_end = true;
        return;
    }
    if (!ReadChunk(size))
        return;
    if (m_stored)
    {
        std::memcpy(m_output, m_input, size);
        m_keystream->Mask(m_output, size);
        m_fill = size;
        return;
    }
    m_inflater->next_in = m_input;
    m_inflater->avail_in = size;
    m_inflater->next_out = m_output;
    m_inflater->avail_out = AF::kBlockSize;
    inflate(m_inflater, final ? Z_FINISH : Z_NO_FLUSH);
    m_fill = AF::kBlockSize - m_inflater->avail_out;
}

void ArchivedFile::RefillXor()
{
    m_fill = m_archive->Read(m_output, 1, AF::kBlockSize);
    if (m_fill == 0)
    {
        m_end = true;
        return;
    }
    for (uint32_t k = 0; k < m_fill; ++k)
        m_output[k] ^= AF::kXorKey[k % AF::kXorKeySize];
}

void ArchivedFile::RefillScrambled()
{
    const uint64_t padded = (static_cast<uint64_t>(m_entry.length) - m_position + 3) & ~static_cast<uint64_t>(3);
    m_fill = m_archive->Read(m_output, 1, Smaller(padded, AF::kBlockSize));
    if (m_fill == 0)
    {
        m_end = true;
        return;
    }
    const uint32_t words = (m_fill + 3) / 4;
    std::memset(m_output + m_fill, 0, words * 4 - m_fill);
    m_scrambler.Descramble(m_output, words * 4);
}

void ArchivedFile::ResetLzwDictionary()
{
    m_lzwNext = AF::kLzwFirstCode;
    m_lzwWidth = AF::kLzwResetWidth;
}

void ArchivedFile::AddLzwEntry(uint32_t prefix, uint8_t character)
{
    if (m_lzwNext >= AF::kLzwDictionarySize)
        return;
    const LzwEntry& parent = m_lzwDictionary[prefix];
    m_lzwDictionary[m_lzwNext] = LzwEntry{static_cast<int16_t>(prefix), character, parent.first,
                                          static_cast<uint16_t>(parent.length + 1)};
    ++m_lzwNext;
}

// Writes the string of code at the end of what the chunk produced so far.
bool ArchivedFile::EmitLzwString(uint32_t code, uint32_t& produced)
{
    const uint32_t length = m_lzwDictionary[code].length;
    if (length > AF::kBlockSize - produced)
    {
        Log(LOG_ASSERT, "ArchivedFile::refill_buffer LZW decoded buffer overflow.\n");
        return false;
    }
    int32_t link = static_cast<int32_t>(code);
    for (uint32_t i = length; i > 0 && link >= 0; --i)
    {
        m_output[produced + i - 1] = m_lzwDictionary[link].character;
        link = m_lzwDictionary[link].prefix;
    }
    produced += length;
    return true;
}

// One chunk of codes, most significant bit first. The dictionary carries over from
// chunk to chunk; the bit reader starts afresh. Returns the bytes produced; a
// wrong code, or output beyond one block, makes the whole chunk produce nothing.
uint32_t ArchivedFile::DecodeLzwChunk(uint32_t size)
{
    uint32_t inputIndex = 0;
    uint32_t bits = 0;
    uint32_t pending = 0;
    auto readCode = [&](uint32_t width, uint32_t& code) {
        while (pending < width)
        {
            if (inputIndex >= size)
                return false;
            bits = (bits << 8) | m_input[inputIndex++];
            pending += 8;
        }
        pending -= width;
        code = (bits >> pending) & ((1u << width) - 1);
        bits &= (1u << pending) - 1;
        return true;
    };

    uint32_t produced = 0;
    uint32_t code = 0;
    if (!readCode(m_lzwWidth, code))
        return 0;
    // Codes at or above the next free one have no string yet (nor a previous code to build it from).
    if (code >= m_lzwNext)
    {
        Log(LOG_INFO, "ERROR! wrong code %u\n", code);
        return 0;
    }
    if (!EmitLzwString(code, produced))
        return 0;
    uint32_t previous = code;
    while (inputIndex < size)
    {
        if (m_lzwNext + 1 > AF::kLzwDictionarySize - 1)
        {
            ResetLzwDictionary();
            if (!readCode(AF::kLzwResetWidth, code))
                break;
            if (!EmitLzwString(code, produced))
                return 0;
            previous = code;
            if (inputIndex >= size)
                break;
        }
        while (m_lzwNext >= (1u << m_lzwWidth) && m_lzwWidth < AF::kLzwMaxWidth)
            ++m_lzwWidth;
        if (!readCode(m_lzwWidth, code))
            break;
        if (code > m_lzwNext)
        {
            Log(LOG_INFO, "ERROR! wrong code %u\n", code);
            return 0;
        }
        if (code == m_lzwNext)
        {
            AddLzwEntry(previous, m_lzwDictionary[previous].first);
            if (!EmitLzwString(code, produced))
                return 0;
        }
        else
        {
            if (!EmitLzwString(code, produced))
                return 0;
            AddLzwEntry(previous, m_lzwDictionary[code].first);
        }
        previous = code;
    }
    return produced;
}

} // namespace ZIRK::Filesys
