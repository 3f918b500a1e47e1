#include "Filesys/ArchiveLzwDecoder.h"

#include <cstring>
#include <new>

#include "System/Log.h"

namespace ZIRK::Filesys {

namespace AF = ArchiveFormat;

namespace {

using Bytes16 = uint8_t __attribute__((vector_size(16)));

// Copies length bytes front to back, sixteen at a time, so it reads and writes up to
// fifteen bytes more than asked. Safe while from lies at least length bytes before to.
[[gnu::always_inline]] inline void CopyWide(uint8_t* to, const uint8_t* from, uint32_t length)
{
    uint32_t i = 0;
    do
    {
        Bytes16 bytes;
        std::memcpy(&bytes, from + i, sizeof(bytes));
        std::memcpy(to + i, &bytes, sizeof(bytes));
        i += sizeof(bytes);
    } while (i < length);
}

// The codes of one chunk, most significant bit first. It counts bits instead of shifting
// bytes in one by one, and takes each code out of a big-endian word loaded at its first
// byte, so the input needs three readable bytes past its end.
class CodeReader
{
public:
    CodeReader(const uint8_t* input, uint32_t size)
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

// room is what is left of the block.
[[gnu::always_inline]] inline bool FitsInBlock(uint32_t room, uint32_t length)
{
    if (length <= room)
        return true;
    Log(LOG_ASSERT, "ArchivedFile::refill_buffer LZW decoded buffer overflow.\n");
    return false;
}

bool RefuseCode(uint32_t code)
{
    Log(LOG_INFO, "ERROR! wrong code %u\n", code);
    return false;
}

} // namespace

static_assert(ArchiveLzwDecoder::kInputSlack >= 3, "codes are loaded as words");

bool ArchiveLzwDecoder::Create()
{
    m_entries.reset(new (std::nothrow) Entry[AF::kLzwDictionarySize]);
    m_prefixes.reset(new (std::nothrow) int16_t[AF::kLzwDictionarySize]);
    // Left unwritten: a stream opened only for a file's header never touches most of it, and
    // the wide copies' slack past the output is overwritten before it is handed out.
    m_window.reset(new (std::nothrow) uint8_t[kWindowSize]);
    if (!m_entries || !m_prefixes || !m_window)
        return false;
    for (uint32_t code = 0; code < AF::kLzwDictionarySize; ++code)
    {
        const uint8_t character = static_cast<uint8_t>(code);
        m_entries[code] = Entry{code < AF::kLzwFirstCode ? code : kGone, 1, character, character};
        m_prefixes[code] = -1;
        m_window[code] = character;
    }
    Reset();
    return true;
}

void ArchiveLzwDecoder::Reset()
{
    m_next = AF::kLzwFirstCode;
    m_width = AF::kLzwResetWidth;
    m_end = kOutputStart;
}

uint32_t ArchiveLzwDecoder::DecodeChunk(const uint8_t* input, uint32_t size, uint8_t* out)
{
    SlideWindow();
    Chunk chunk{m_entries.get(), m_prefixes.get(), m_window.get(), m_end, m_next, m_width, 0};
    const bool whole = DecodeCodes(input, size, chunk);
    m_next = chunk.next;
    m_width = chunk.width;
    if (!whole)
    {
        // Strings added by a chunk that failed may point past what it wrote.
        ForgetOffsets(kGone, 0);
        return 0;
    }
    std::memcpy(out, m_window.get() + m_end, chunk.produced);
    m_end += chunk.produced;
    return chunk.produced;
}

void ArchiveLzwDecoder::SlideWindow()
{
    if (m_end + AF::kBlockSize <= kOutputEnd)
        return;
    const uint32_t keptFrom = m_end - kKeptOutput;
    std::memmove(m_window.get() + kOutputStart, m_window.get() + keptFrom, kKeptOutput);
    ForgetOffsets(keptFrom, keptFrom - kOutputStart);
    m_end = kOutputStart + kKeptOutput;
}

// Strings from keptFrom on move back by moved bytes; the ones before it leave the window.
// Codes from the next free one on are written afresh before they are used.
void ArchiveLzwDecoder::ForgetOffsets(uint32_t keptFrom, uint32_t moved)
{
    for (uint32_t code = AF::kLzwFirstCode; code < m_next; ++code)
    {
        const uint32_t offset = m_entries[code].offset;
        m_entries[code].offset = offset != kGone && offset >= keptFrom ? offset - moved : kGone;
    }
}

// Writes the string of code at at, its length already checked.
[[gnu::always_inline]] inline void ArchiveLzwDecoder::PlaceString(const Tables& tables, uint32_t code, uint32_t offset,
                                                                   uint32_t length, uint32_t at)
{
    uint8_t* out = tables.window + at;
    if (offset != kGone)
        CopyWide(out, tables.window + offset, length);
    else
        RebuildString(tables, code, length, out);
}

// A string whose occurrence has left the window is rebuilt from its prefixes; it then
// lies at out, and is copied from there next time.
void ArchiveLzwDecoder::RebuildString(const Tables& tables, uint32_t code, uint32_t length, uint8_t* out)
{
    int32_t link = static_cast<int32_t>(code);
    for (uint32_t i = length; i > 0 && link >= 0; --i)
    {
        out[i - 1] = tables.entries[link].character;
        link = tables.prefixes[link];
    }
    tables.entries[code].offset = static_cast<uint32_t>(out - tables.window);
}

// The string of a code that starts a run (the chunk's first, or the first after a reset) at
// at, which moves past it; false when it does not fit before end.
[[gnu::always_inline]] inline bool ArchiveLzwDecoder::EmitString(const Tables& tables, uint32_t code, uint32_t& at,
                                                                  uint32_t end)
{
    const Entry entry = tables.entries[code];
    if (!FitsInBlock(end - at, entry.length))
        return false;
    PlaceString(tables, code, entry.offset, entry.length, at);
    at += entry.length;
    return true;
}

// The new string is the previous one and the next output's first character, which follow
// each other in the output.
[[gnu::always_inline]] inline void ArchiveLzwDecoder::AddString(const Tables& tables, uint32_t next, uint32_t at,
                                                                 uint32_t length, uint8_t first, uint32_t prefix,
                                                                 uint8_t character)
{
    tables.entries[next] = Entry{at, static_cast<uint16_t>(length), first, character};
    tables.prefixes[next] = static_cast<int16_t>(prefix);
}

template <class Reader>
[[gnu::always_inline]] inline bool ArchiveLzwDecoder::DecodeRuns(Reader& reader, const Tables& tables,
                                                                  uint32_t end, uint32_t& at, uint32_t& next,
                                                                  uint32_t& width)
{
    uint32_t code = 0;
    if (!reader.Read(width, code))
        return true;
    // Codes at or above the next free one have no string yet (nor a previous code to build it from).
    if (code >= next)
        return RefuseCode(code);
    // The previous code, its string's first byte, and where that string was written: it
    // ends at at, which gives its length.
    uint32_t previousCode = code;
    uint8_t previousFirst = tables.entries[code].first;
    uint32_t previousAt = at;
    if (!EmitString(tables, code, at, end))
        return false;
    // The dictionary fills up or the codes widen no sooner than at this next code.
    uint32_t slowAt = 0;
    while (reader.HasInput())
    {
        if (next >= slowAt)
        {
            if (next + 1 > AF::kLzwDictionarySize - 1)
            {
                next = AF::kLzwFirstCode;
                width = AF::kLzwResetWidth;
                if (!reader.Read(AF::kLzwResetWidth, code))
                    break;
                previousCode = code;
                previousFirst = tables.entries[code].first;
                previousAt = at;
                if (!EmitString(tables, code, at, end))
                    return false;
                if (!reader.HasInput())
                    break;
            }
            while (next >= (1u << width) && width < AF::kLzwMaxWidth)
                ++width;
            slowAt = width < AF::kLzwMaxWidth ? 1u << width : AF::kLzwDictionarySize - 1;
        }
        if (!reader.Read(width, code))
            break;
        if (code > next)
            return RefuseCode(code);
        // A code may name the string being added: the previous one and its own first byte.
        const bool repeats = code == next;
        const Entry entry = tables.entries[code];
        const uint32_t previousLength = at - previousAt;
        const uint32_t length = repeats ? previousLength + 1 : entry.length;
        const uint8_t first = repeats ? previousFirst : entry.first;
        if (!FitsInBlock(end - at, length))
        {
            // That string was added before it was found too long.
            if (repeats)
                AddString(tables, next++, previousAt, previousLength + 1, previousFirst, previousCode, first);
            return false;
        }
        AddString(tables, next++, previousAt, previousLength + 1, previousFirst, previousCode, first);
        // A repeat lies where the previous string was written, as just added.
        PlaceString(tables, code, repeats ? previousAt : entry.offset, length, at);
        // Its last byte is its first, which the wide copy read before writing it.
        if (repeats)
            tables.window[at + length - 1] = first;
        previousCode = code;
        previousFirst = first;
        previousAt = at;
        at += length;
    }
    return true;
}

// The chunk's state lives in plain locals here, and nothing takes their address, so that
// the compiler keeps the ones that change with every code in registers.
bool ArchiveLzwDecoder::DecodeCodes(const uint8_t* input, uint32_t size, Chunk& chunk)
{
    CodeReader reader(input, size);
    const Tables tables{chunk.entries, chunk.prefixes, chunk.window};
    const uint32_t end = chunk.start + AF::kBlockSize;
    uint32_t at = chunk.start + chunk.produced;
    uint32_t next = chunk.next;
    uint32_t width = chunk.width;
    const bool whole = DecodeRuns(reader, tables, end, at, next, width);
    chunk.produced = at - chunk.start;
    chunk.next = next;
    chunk.width = width;
    return whole;
}

} // namespace ZIRK::Filesys
