#pragma once

#include <cstdint>
#include <memory>

#include "Filesys/ArchiveFormat.h"

namespace ZIRK::Filesys {

// The LZW decoder of archive entries: one dictionary runs through the whole entry,
// chunk after chunk. Decoded output goes into a window that also holds every string's
// latest whole occurrence, so a string is copied in wide words from one place (the
// single-byte strings from a table at the window's front) instead of being rebuilt.
class ArchiveLzwDecoder
{
public:
    // Bytes an input chunk must have readable past its end: codes are loaded a word at a time.
    static constexpr uint32_t kInputSlack = 4;

    // False when the decoder's memory could not be had.
    bool Create();
    void Reset();
    // One chunk of codes into out (room for a block). Returns the bytes decoded; a wrong
    // code, or output beyond one block, makes the whole chunk produce nothing.
    uint32_t DecodeChunk(const uint8_t* input, uint32_t size, uint8_t* out);

private:
    // One dictionary string: where it lies in the window (kGone once it has left it), its
    // length, its first byte and its last; one load gives whatever a code needs.
    struct Entry
    {
        uint32_t offset;
        uint16_t length;
        uint8_t first;
        uint8_t character;
    };

    // The decoder's state while one chunk is decoded, held apart from the members: the bytes
    // it writes could alias any member. A string that has left the window is rebuilt from
    // its prefix's string and its last byte; the prefixes lie apart, as only that rare
    // rebuild reads them.
    struct Chunk
    {
        Entry* entries;
        int16_t* prefixes;
        uint8_t* window;
        uint32_t start;
        uint32_t next;
        uint32_t width;
        uint32_t produced;
    };

    // The tables a chunk reads and writes.
    struct Tables
    {
        Entry* entries;
        int16_t* prefixes;
        uint8_t* window;
    };

    static constexpr uint32_t kGone = UINT32_MAX;
    // Strings are copied this many bytes at a time: the window has that much slack.
    static constexpr uint32_t kCopyWidth = 16;
    // The single-byte strings' table, then the decoded output.
    static constexpr uint32_t kOutputStart = 512;
    // Output kept when the window slides: strings reach this far back by copying.
    static constexpr uint32_t kKeptOutput = 64 * 1024;
    static constexpr uint32_t kOutputEnd = kOutputStart + 2 * kKeptOutput;
    static constexpr uint32_t kWindowSize = kOutputEnd + kCopyWidth;

    static bool DecodeCodes(const uint8_t* input, uint32_t size, Chunk& chunk);
    // The codes of one chunk from reader, output from at up to end; at, next and width move on.
    template <class Reader>
    static bool DecodeRuns(Reader& reader, const Tables& tables, uint32_t end, uint32_t& at, uint32_t& next,
                           uint32_t& width);
    static bool EmitString(const Tables& tables, uint32_t code, uint32_t& at, uint32_t end);
    // offset is where the string lies in the window, or kGone.
    static void PlaceString(const Tables& tables, uint32_t code, uint32_t offset, uint32_t length, uint32_t at);
    static void RebuildString(const Tables& tables, uint32_t code, uint32_t length, uint8_t* out);
    // The new string next at at, of length, starting with first: prefix's string and character.
    static void AddString(const Tables& tables, uint32_t next, uint32_t at, uint32_t length, uint8_t first,
                          uint32_t prefix, uint8_t character);
    // Moves the latest output to the window's front when a chunk might not fit after it.
    void SlideWindow();
    void ForgetOffsets(uint32_t keptFrom, uint32_t moved);

    std::unique_ptr<Entry[]> m_entries;
    std::unique_ptr<int16_t[]> m_prefixes;
    std::unique_ptr<uint8_t[]> m_window;
    uint32_t m_next = ArchiveFormat::kLzwFirstCode;
    uint32_t m_width = ArchiveFormat::kLzwResetWidth;
    // Where the next chunk's output starts in the window.
    uint32_t m_end = kOutputStart;
};

} // namespace ZIRK::Filesys
