#include "Filesys/ArchivedFile.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include "Filesys/ArchiveChecksum.h"
#include "Filesys/ArchiveKeystream.h"
#include "Filesys/File.h"
#include "Filesys/FileManager.h"
#include "System/Log.h"

namespace ZIRK::Filesys {

namespace AF = ArchiveFormat;

namespace {

// An archive may lie inside another archive; a chain deeper than this (or one that
// loops back to itself) is refused instead of recursing without end.
constexpr int kMaxArchiveNesting = 4;
thread_local int t_archiveNesting = 0;

// Compressed chunks a deflate reader inflates in one call at most.
constexpr uint32_t kDeflateRunChunks = 16;

// Decoded bytes an LZW reader keeps to copy repeated strings from (a power of two).
constexpr uint32_t kLzwHistorySize = 64 * 1024;

// Archive bytes a chunked reader takes in one read.
constexpr uint32_t kReadAheadSize = 16 * 1024;

uint32_t Smaller(uint64_t a, uint64_t b)
{
    return static_cast<uint32_t>(a < b ? a : b);
}

// Copies length bytes front to back, eight at a time, so it writes up to seven bytes
// more than asked. Safe while from lies at least eight bytes before to, or after it.
[[gnu::always_inline]] inline void CopyWords(uint8_t* to, const uint8_t* from, uint32_t length)
{
    for (uint32_t i = 0; i < length; i += 8)
    {
        uint64_t word;
        std::memcpy(&word, from + i, 8);
        std::memcpy(to + i, &word, 8);
    }
}

static_assert(AF::kBlockSize % AF::kXorKeySize == 0 && AF::kXorKeySize % 32 == 0, "the key repeats in vectors");

// XORs runs whole key lengths at out, the key held in registers as vectors.
template <typename Vector>
[[gnu::always_inline]] inline void XorKeyRunsAs(uint8_t* out, uint32_t runs)
{
    constexpr uint32_t kLanes = AF::kXorKeySize / sizeof(Vector);
    Vector key[kLanes];
    std::memcpy(key, AF::kXorKey, sizeof(key));
    for (uint32_t run = 0; run < runs; ++run, out += AF::kXorKeySize)
    {
        for (uint32_t lane = 0; lane < kLanes; ++lane)
        {
            Vector data;
            std::memcpy(&data, out + lane * sizeof(Vector), sizeof(Vector));
            data ^= key[lane];
            std::memcpy(out + lane * sizeof(Vector), &data, sizeof(Vector));
        }
    }
}

using Bytes16 = uint8_t __attribute__((vector_size(16)));

#if defined(__x86_64__)
using Bytes32 = uint8_t __attribute__((vector_size(32)));
using Bytes64 = uint8_t __attribute__((vector_size(64)));

[[gnu::target("avx2")]] void XorKeyRuns32(uint8_t* out, uint32_t runs)
{
    XorKeyRunsAs<Bytes32>(out, runs);
}

[[gnu::target("avx512f")]] void XorKeyRuns64(uint8_t* out, uint32_t runs)
{
    XorKeyRunsAs<Bytes64>(out, runs);
}

// The widest vectors the processor has: the pass is bound by its loads and stores.
void XorKeyRuns(uint8_t* out, uint32_t runs)
{
    static const int width = __builtin_cpu_supports("avx512f") ? 64 : __builtin_cpu_supports("avx2") ? 32 : 16;
    if (width == 64)
        XorKeyRuns64(out, runs);
    else if (width == 32)
        XorKeyRuns32(out, runs);
    else
        XorKeyRunsAs<Bytes16>(out, runs);
}
#else
void XorKeyRuns(uint8_t* out, uint32_t runs)
{
    XorKeyRunsAs<Bytes16>(out, runs);
}
#endif

// The codes of one LZW chunk, most significant bit first. It counts bits instead of
// shifting bytes in one by one, and takes each code out of a big-endian word loaded at
// its first byte, so the input needs three readable bytes past its end.
class LzwCodeReader
{
public:
    LzwCodeReader(const uint8_t* input, uint32_t size)
        : m_input(input), m_bitCount(static_cast<uint64_t>(size) * 8)
    {
    }

    [[gnu::always_inline]] bool Read(uint32_t width, uint32_t& code)
    {
        if (m_bitPosition + width > m_bitCount)
        {
            m_bitPosition = m_bitCount;
            return false;
        }
        uint32_t word;
        std::memcpy(&word, m_input + (m_bitPosition >> 3), 4);
        word = __builtin_bswap32(word);
        code = (word >> (32 - (m_bitPosition & 7) - width)) & ((1u << width) - 1);
        m_bitPosition += width;
        return true;
    }

    // Whether a byte-wise reader would still have bytes it has not taken in yet: it takes
    // a byte only when the code being read needs its bits.
    bool HasInput() const { return (m_bitPosition + 7) / 8 < m_bitCount / 8; }

private:
    const uint8_t* m_input;
    uint64_t m_bitCount;
    uint64_t m_bitPosition = 0;
};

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
    if (m_ownsDescriptor)
        close(m_descriptor);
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
        m_lzwHistory.reset(new (std::nothrow) uint8_t[kLzwHistorySize]);
        m_readAhead.reset(new (std::nothrow) uint8_t[kReadAheadSize]);
        if (!m_lzwDictionary || !m_lzwHistory || !m_readAhead)
            return false;
        for (uint32_t code = 0; code < AF::kLzwDictionarySize; ++code)
        {
            const uint8_t character = static_cast<uint8_t>(code);
            m_lzwDictionary[code] = LzwEntry{-1, character, character, 1, 0};
        }
        return true;
    }
    if (m_method == AF::METHOD_DEFLATE)
    {
        m_keystream.reset(new (std::nothrow) ArchiveKeystream());
        m_deflateInput.reset(new (std::nothrow) uint8_t[kDeflateRunChunks * AF::kInputBufferSize]);
        m_readAhead.reset(new (std::nothrow) uint8_t[kReadAheadSize]);
        m_inflater = new (std::nothrow) z_stream();
        if (!m_keystream || !m_deflateInput || !m_readAhead || m_inflater == nullptr)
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
    if (path == nullptr || OpenArchiveOnDisk(path))
        return;
    if (t_archiveNesting >= kMaxArchiveNesting)
    {
        Log(LOG_ERROR, "ArchivedFile: archive %s lies inside itself or nests too deep.\n", path);
        return;
    }
    ++t_archiveNesting;
    m_archive = g_FileManager.Open(path);
    --t_archiveNesting;
    const File* file = dynamic_cast<const File*>(m_archive);
    if (file != nullptr)
        m_descriptor = file->GetDescriptor();
}

// The archive's path was resolved when it was loaded; an absolute one that no entry
// shadows names a file on disk, so it is opened there without being resolved again
// (each resolution costs several stat calls per stream). True when that decided it.
bool ArchivedFile::OpenArchiveOnDisk(const char* path)
{
    if (path[0] != '/' || g_FileManager.FindEntry(path, nullptr))
        return false;
    const int descriptor = open(path, O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return true;
    struct stat info;
    if (fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode))
    {
        close(descriptor);
        return true;
    }
    m_descriptor = descriptor;
    m_ownsDescriptor = true;
    return true;
}

void ArchivedFile::Rewind()
{
    m_position = 0;
    m_readIndex = 0;
    m_fill = 0;
    m_end = false;
    m_readAheadIndex = 0;
    m_readAheadFill = 0;
    m_archiveAt = m_entry.offset;
    ResetDecoder();
    if (!IsOpen() || m_entry.offset > static_cast<uint32_t>(INT32_MAX) ||
        (m_descriptor < 0 && m_archive->Seek(static_cast<int32_t>(m_entry.offset), 0) != 0))
        m_end = true;
}

void ArchivedFile::ResetDecoder()
{
    switch (m_method)
    {
    case AF::METHOD_LZW:
        ResetLzwDictionary();
        m_lzwKept = 0;
        m_lzwTrustedFrom = 0;
        break;
    case AF::METHOD_DEFLATE:
        if (m_inflater != nullptr)
            inflateReset(m_inflater);
        if (m_keystream)
            m_keystream->Seed(m_entry.hash2);
        m_stored = false;
        m_holdsWord = false;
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
            // Whole blocks go straight into the caller's buffer.
            if (dst != nullptr && wanted - done >= (m_method == AF::METHOD_LZW ? kLzwDirectRoom : AF::kBlockSize))
            {
                const uint32_t n = Smaller(RefillInto(dst + done, wanted - done), m_entry.length - m_position);
                m_position += n;
                done += n;
                continue;
            }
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
    if (m_position >= m_entry.length || !IsOpen())
    {
        m_end = true;
        return;
    }
    switch (m_method)
    {
    case AF::METHOD_LZW: m_fill = RefillLzw(m_output); break;
    case AF::METHOD_DEFLATE: m_fill = RefillDeflate(m_output, 1); break;
    case AF::METHOD_XOR: m_fill = RefillXor(m_output, AF::kBlockSize); break;
    default: m_fill = RefillScrambled(m_output, AF::kBlockSize); break;
    }
}

// The same decoding as a run of refills, one block or more at a time.
uint32_t ArchivedFile::RefillInto(uint8_t* out, uint32_t room)
{
    m_readIndex = 0;
    m_fill = 0;
    if (m_position >= m_entry.length || !IsOpen())
    {
        m_end = true;
        return 0;
    }
    const uint32_t blocks = room / AF::kBlockSize * AF::kBlockSize;
    switch (m_method)
    {
    case AF::METHOD_LZW: return RefillLzwInto(out, room);
    case AF::METHOD_DEFLATE: return RefillDeflate(out, Smaller(blocks / AF::kBlockSize, kDeflateRunChunks));
    case AF::METHOD_XOR: return RefillXor(out, blocks);
    default: return RefillScrambled(out, blocks);
    }
}

// Data that end before the entry does (a truncated archive, or an entry placed
// past the end of the file) end the entry rather than being waited for.
bool ArchivedFile::ReadArchiveWord(uint32_t& word)
{
    uint8_t bytes[4];
    if (!ReadChunk(bytes, 4))
        return false;
    word = AF::ReadU32(bytes);
    return true;
}

// A file read at an offset needs no seek when the stream opens, nor one kept up to date.
uint32_t ArchivedFile::ReadArchive(uint8_t* into, uint32_t bytes)
{
    if (m_descriptor < 0)
        return m_archive->Read(into, 1, bytes);
    uint32_t got = 0;
    while (got < bytes)
    {
        const ssize_t n = pread(m_descriptor, into + got, bytes - got, static_cast<off_t>(m_archiveAt + got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += static_cast<uint32_t>(n);
    }
    m_archiveAt += got;
    return got;
}

// Chunked data come through a read-ahead buffer: one large read of the archive serves
// many small chunks.
bool ArchivedFile::ReadChunk(uint8_t* into, uint32_t size)
{
    while (size > 0)
    {
        if (m_readAheadIndex >= m_readAheadFill)
        {
            m_readAheadIndex = 0;
            m_readAheadFill = ReadArchive(m_readAhead.get(), kReadAheadSize);
            if (m_readAheadFill == 0)
            {
                m_end = true;
                return false;
            }
        }
        const uint32_t n = Smaller(size, m_readAheadFill - m_readAheadIndex);
        std::memcpy(into, m_readAhead.get() + m_readAheadIndex, n);
        m_readAheadIndex += n;
        into += n;
        size -= n;
    }
    return true;
}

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
    return ReadChunk(m_input, size) ? DecodeLzwChunk(size, out) : 0;
}

// Chunks while a whole one fits in room, and the entry goes on.
uint32_t ArchivedFile::RefillLzwInto(uint8_t* out, uint32_t room)
{
    uint32_t produced = 0;
    while (!m_end && room - produced >= kLzwDirectRoom && m_position + produced < m_entry.length)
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

// Whole blocks (bytes is a multiple of the block size), so the key starts afresh at out.
uint32_t ArchivedFile::RefillXor(uint8_t* out, uint32_t bytes)
{
    const uint32_t got = ReadArchive(out, bytes);
    if (got == 0)
    {
        m_end = true;
        return 0;
    }
    const uint32_t runs = got / AF::kXorKeySize;
    XorKeyRuns(out, runs);
    uint32_t k = runs * AF::kXorKeySize;
    for (; k < got; ++k)
        out[k] ^= AF::kXorKey[k % AF::kXorKeySize];
    return got;
}

// At most bytes (a multiple of four) of whole words; a short last word is padded with zeros.
uint32_t ArchivedFile::RefillScrambled(uint8_t* out, uint32_t bytes)
{
    const uint64_t padded = (static_cast<uint64_t>(m_entry.length) - m_position + 3) & ~static_cast<uint64_t>(3);
    const uint32_t got = ReadArchive(out, Smaller(padded, bytes));
    if (got == 0)
    {
        m_end = true;
        return 0;
    }
    const uint32_t words = (got + 3) / 4;
    std::memset(out + got, 0, words * 4 - got);
    m_scrambler.Descramble(out, words * 4);
    return got;
}

void ArchivedFile::ResetLzwDictionary()
{
    m_lzwNext = AF::kLzwFirstCode;
    m_lzwWidth = AF::kLzwResetWidth;
}

// position: where the new string lies in the output, the prefix's string being there
// and followed by character.
[[gnu::always_inline]] inline void ArchivedFile::AddLzwEntry(LzwChunk& chunk, uint32_t prefix, uint8_t character,
                                                             uint32_t position)
{
    if (chunk.next >= AF::kLzwDictionarySize)
        return;
    const LzwEntry& parent = chunk.dictionary[prefix];
    chunk.dictionary[chunk.next] = LzwEntry{static_cast<int16_t>(prefix), character, parent.first,
                                            static_cast<uint16_t>(parent.length + 1), position};
    ++chunk.next;
}

// Copies the entry's string from where it lies in the output to the end of this chunk's
// output; false when those bytes are no longer held (or not to be trusted). Whole words
// may run up to seven bytes past the string, into the slack or output not written yet.
[[gnu::always_inline]] inline bool ArchivedFile::CopyLzwString(const LzwChunk& chunk, const LzwEntry& entry)
{
    const uint64_t start = entry.position;
    const uint64_t end = start + entry.length;
    if (start < chunk.trustedFrom)
        return false;
    uint8_t* out = chunk.out + chunk.produced;
    if (start >= chunk.kept)
    {
        // In this chunk. The newest entry overlaps what it writes by its last byte: words
        // still work when it starts at least a word back, since each word is written
        // before it is read.
        const uint8_t* from = chunk.out + (start - chunk.kept);
        if (out - from >= 8)
            CopyWords(out, from, entry.length);
        else
        {
            for (uint32_t i = 0; i < entry.length; ++i)
                out[i] = from[i];
        }
        return true;
    }
    if (end > chunk.kept || chunk.kept - start > kLzwHistorySize)
        return false;
    const uint32_t at = static_cast<uint32_t>(start % kLzwHistorySize);
    if (at + entry.length + 8 <= kLzwHistorySize)
    {
        CopyWords(out, chunk.history + at, entry.length);
        return true;
    }
    const uint32_t first = Smaller(entry.length, kLzwHistorySize - at);
    std::memcpy(out, chunk.history + at, first);
    std::memcpy(out + first, chunk.history, entry.length - first);
    return true;
}

// Writes the string of code at the end of what the chunk produced so far.
[[gnu::always_inline]] inline bool ArchivedFile::EmitLzwString(LzwChunk& chunk, uint32_t code)
{
    const LzwEntry& entry = chunk.dictionary[code];
    const uint32_t length = entry.length;
    if (length > AF::kBlockSize - chunk.produced)
    {
        Log(LOG_ASSERT, "ArchivedFile::refill_buffer LZW decoded buffer overflow.\n");
        return false;
    }
    if (length == 1)
        chunk.out[chunk.produced] = entry.character;
    else if (!CopyLzwString(chunk, entry))
    {
        int32_t link = static_cast<int32_t>(code);
        for (uint32_t i = length; i > 0 && link >= 0; --i)
        {
            chunk.out[chunk.produced + i - 1] = chunk.dictionary[link].character;
            link = chunk.dictionary[link].prefix;
        }
    }
    chunk.produced += length;
    return true;
}

// Appends the chunk's output to the history.
void ArchivedFile::KeepLzwOutput(const uint8_t* out, uint32_t produced)
{
    const uint32_t at = m_lzwKept % kLzwHistorySize;
    const uint32_t first = Smaller(produced, kLzwHistorySize - at);
    std::memcpy(m_lzwHistory.get() + at, out, first);
    std::memcpy(m_lzwHistory.get(), out + first, produced - first);
    m_lzwKept += produced;
}

// One chunk of codes, most significant bit first, into out (a block and the copy slack).
// The dictionary carries over from chunk to chunk; the bit reader starts afresh. Returns
// the bytes produced; a wrong code, or output beyond one block, makes the whole chunk
// produce nothing.
uint32_t ArchivedFile::DecodeLzwChunk(uint32_t size, uint8_t* out)
{
    // The decoder's state is copied out of the stream so that it stays in registers:
    // the bytes it writes could alias any member.
    LzwChunk chunk{m_lzwDictionary.get(), m_lzwHistory.get(), out, m_lzwKept, m_lzwTrustedFrom,
                   m_lzwNext, m_lzwWidth, 0};
    const bool whole = DecodeLzwCodes(m_input, size, chunk);
    m_lzwNext = chunk.next;
    m_lzwWidth = chunk.width;
    KeepLzwOutput(out, chunk.produced);
    if (whole)
        return chunk.produced;
    // Entries made in a failed chunk may point past what it wrote.
    m_lzwTrustedFrom = m_lzwKept;
    return 0;
}

bool ArchivedFile::DecodeLzwCodes(const uint8_t* input, uint32_t size, LzwChunk& result)
{
    // A copy of its own, so that the compiler keeps the fields in registers.
    LzwChunk chunk = result;
    const bool whole = DecodeLzwCodesInto(input, size, chunk);
    result = chunk;
    return whole;
}

[[gnu::always_inline]] inline bool ArchivedFile::DecodeLzwCodesInto(const uint8_t* input, uint32_t size,
                                                                    LzwChunk& chunk)
{
    LzwCodeReader reader(input, size);
    uint32_t code = 0;
    if (!reader.Read(chunk.width, code))
        return true;
    // Codes at or above the next free one have no string yet (nor a previous code to build it from).
    if (code >= chunk.next)
    {
        Log(LOG_INFO, "ERROR! wrong code %u\n", code);
        return false;
    }
    // Where the previous code's string was written, counted from the entry's start.
    uint32_t previousAt = chunk.kept + chunk.produced;
    if (!EmitLzwString(chunk, code))
        return false;
    uint32_t previous = code;
    while (reader.HasInput())
    {
        if (chunk.next + 1 > AF::kLzwDictionarySize - 1)
        {
            chunk.next = AF::kLzwFirstCode;
            chunk.width = AF::kLzwResetWidth;
            if (!reader.Read(AF::kLzwResetWidth, code))
                break;
            previousAt = chunk.kept + chunk.produced;
            if (!EmitLzwString(chunk, code))
                return false;
            previous = code;
            if (!reader.HasInput())
                break;
        }
        while (chunk.next >= (1u << chunk.width) && chunk.width < AF::kLzwMaxWidth)
            ++chunk.width;
        if (!reader.Read(chunk.width, code))
            break;
        if (code > chunk.next)
        {
            Log(LOG_INFO, "ERROR! wrong code %u\n", code);
            return false;
        }
        const uint32_t at = chunk.kept + chunk.produced;
        // The new entry is the previous string and the next output's first character,
        // which follow each other in the output.
        if (code == chunk.next)
        {
            AddLzwEntry(chunk, previous, chunk.dictionary[previous].first, previousAt);
            if (!EmitLzwString(chunk, code))
                return false;
        }
        else
        {
            if (!EmitLzwString(chunk, code))
                return false;
            AddLzwEntry(chunk, previous, chunk.dictionary[code].first, previousAt);
        }
        previous = code;
        previousAt = at;
    }
    return true;
}

} // namespace ZIRK::Filesys
