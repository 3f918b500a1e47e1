#include "Filesys/ArchivedFile.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <mutex>
#include <sys/mman.h>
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

// Archive bytes a chunked reader takes in one read.
constexpr uint32_t kReadAheadSize = 16 * 1024;

uint32_t Smaller(uint64_t a, uint64_t b)
{
    return static_cast<uint32_t>(a < b ? a : b);
}

// Scrambled data wanted in large pieces are read ahead this much at a time into a buffer lent
// to one stream while it holds unread bytes: every archive read is a system call, which costs
// about as much as descrambling several kilobytes, so fewer and larger reads pay for the copy
// the descrambler makes anyway on its way into the reader's buffer.
constexpr uint32_t kLargeReadSize = 256 * 1024;
// Reads of at least this much are large.
constexpr uint32_t kLargeReadMin = 16 * 1024;
// Streams reading large pieces at once rarely number more than this; the others read directly.
constexpr int kLargeBuffers = 2;

struct LargeBuffer
{
    std::atomic<bool> lent{false};
    // Made at its first loan and kept; room for a short last word's padding.
    std::unique_ptr<uint8_t[]> bytes;
};

LargeBuffer g_largeBuffers[kLargeBuffers];

// A free large buffer and its slot, or null.
uint8_t* BorrowLargeBuffer(int& slot)
{
    for (slot = 0; slot < kLargeBuffers; ++slot)
    {
        LargeBuffer& buffer = g_largeBuffers[slot];
        if (buffer.lent.exchange(true, std::memory_order_acquire))
            continue;
        if (!buffer.bytes)
            buffer.bytes.reset(new (std::nothrow) uint8_t[kLargeReadSize + 4]);
        if (buffer.bytes)
            return buffer.bytes.get();
        buffer.lent.store(false, std::memory_order_release);
        break;
    }
    slot = -1;
    return nullptr;
}

// An archive on disk is mapped whole for its scrambled entries' large reads and kept mapped
// while its file stays the same: the descrambler then reads the cached pages straight into
// the reader's buffer, with no copy made first, and no read pays for mapping and unmapping.
// A stream holds the mapping while it reads from it, so a newer one may replace it meanwhile.
struct ArchiveMapping
{
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    std::shared_ptr<const uint8_t> bytes;

    bool Maps(const struct stat& info) const
    {
        return bytes && device == info.st_dev && inode == info.st_ino && size == info.st_size &&
               modified.tv_sec == info.st_mtim.tv_sec && modified.tv_nsec == info.st_mtim.tv_nsec;
    }
};

std::mutex g_mappingsLock;
ArchiveMapping g_mappings[FileManager::kMaxArchives];

// The whole file of archive index as it is now, and its size; or null.
std::shared_ptr<const uint8_t> MapArchive(uint32_t index, int descriptor, uint64_t& size)
{
    struct stat info;
    if (fstat(descriptor, &info) != 0 || info.st_size <= 0)
        return nullptr;
    size = static_cast<uint64_t>(info.st_size);
    const std::lock_guard<std::mutex> lock(g_mappingsLock);
    ArchiveMapping& mapping = g_mappings[index];
    if (mapping.Maps(info))
        return mapping.bytes;
    void* bytes = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, descriptor, 0);
    if (bytes == MAP_FAILED)
        return nullptr;
    mapping.bytes.reset(static_cast<const uint8_t*>(bytes),
                        [size](const uint8_t* mapped) { munmap(const_cast<uint8_t*>(mapped), size); });
    mapping.device = info.st_dev;
    mapping.inode = info.st_ino;
    mapping.size = info.st_size;
    mapping.modified = info.st_mtim;
    return mapping.bytes;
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
    ReturnLargeBuffer();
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
        m_readAhead.reset(new (std::nothrow) uint8_t[kReadAheadSize + ArchiveLzwDecoder::kInputSlack]);
        return m_readAhead && m_lzw.Create();
    }
    if (m_method == AF::METHOD_DEFLATE)
    {
        m_keystream.reset(new (std::nothrow) ArchiveKeystream());
        m_deflateInput.reset(new (std::nothrow) uint8_t[kDeflateRunChunks * AF::kInputBufferSize]);
        m_readAhead.reset(new (std::nothrow) uint8_t[kReadAheadSize + ArchiveLzwDecoder::kInputSlack]);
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
    ReturnLargeBuffer();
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
        m_lzw.Reset();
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
            if (dst != nullptr && wanted - done >= AF::kBlockSize)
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
            // The LZW decoder reads a few bytes past a chunk it takes in place.
            std::memset(m_readAhead.get() + m_readAheadFill, 0, ArchiveLzwDecoder::kInputSlack);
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
    // A read as large as the buffer gains nothing from it, nor does one that ends the entry.
    const bool readsAhead = bytes >= kLargeReadMin && bytes < kLargeReadSize && padded > bytes;
    if (m_large != nullptr || (bytes >= kLargeReadMin && MapScrambledAhead()) ||
        (readsAhead && ReadScrambledAhead(Smaller(padded, kLargeReadSize))))
        return DescrambleReadAhead(out, bytes);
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

// The mapping is never written, so a short last word is left to the plain reads, which
// pad it with zeros; only what the file holds is taken, so a truncated archive ends there.
bool ArchivedFile::MapScrambledAhead()
{
    if (m_descriptor < 0)
        return false;
    uint64_t fileSize = 0;
    std::shared_ptr<const uint8_t> mapping = MapArchive(m_entry.archiveIndex, m_descriptor, fileSize);
    const uint64_t entryEnd = static_cast<uint64_t>(m_entry.offset) + m_entry.length;
    const uint64_t end = entryEnd < fileSize ? entryEnd : fileSize;
    if (!mapping || m_archiveAt + 4 > end)
        return false;
    m_mapping = std::move(mapping);
    m_large = m_mapping.get() + m_archiveAt;
    m_largeIndex = 0;
    m_largeFill = Smaller((end - m_archiveAt) & ~static_cast<uint64_t>(3), UINT32_MAX);
    m_archiveAt += m_largeFill;
    return true;
}

bool ArchivedFile::ReadScrambledAhead(uint32_t wanted)
{
    uint8_t* buffer = BorrowLargeBuffer(m_largeSlot);
    if (buffer == nullptr)
        return false;
    m_large = buffer;
    m_largeIndex = 0;
    m_largeFill = ReadArchive(buffer, wanted);
    if (m_largeFill == 0)
    {
        ReturnLargeBuffer();
        return false;
    }
    // Only a truncated archive ends inside a word.
    std::memset(buffer + m_largeFill, 0, (4 - m_largeFill % 4) % 4);
    return true;
}

// The words read ahead, in order, into out (room for bytes, a multiple of four); the buffer
// goes back once they are all taken.
uint32_t ArchivedFile::DescrambleReadAhead(uint8_t* out, uint32_t bytes)
{
    const uint32_t n = Smaller(bytes, m_largeFill - m_largeIndex);
    m_scrambler.Descramble(m_large + m_largeIndex, out, (n + 3) & ~3u);
    m_largeIndex += n;
    if (m_largeIndex >= m_largeFill)
        ReturnLargeBuffer();
    return n;
}

void ArchivedFile::ReturnLargeBuffer()
{
    if (m_largeSlot >= 0)
        g_largeBuffers[m_largeSlot].lent.store(false, std::memory_order_release);
    m_mapping.reset();
    m_large = nullptr;
    m_largeSlot = -1;
    m_largeIndex = 0;
    m_largeFill = 0;
}

} // namespace ZIRK::Filesys
