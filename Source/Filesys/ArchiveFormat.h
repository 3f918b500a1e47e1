#pragma once

#include <cstdint>

// Layout and fixed values of the packed archive format, shared by the reader
// (ArchivedFile, FileManager) and the writer (ArchiveWriter).
// Archives on disk depend on every value below: never change one.
namespace ZIRK::Filesys::ArchiveFormat {

// Header: 7-byte tag, method byte, u32 table offset, u16 entry count (little-endian).
constexpr uint32_t kTagSize = 7;
constexpr char kTag[kTagSize + 1] = "ZIRKPAK";
constexpr uint32_t kMethodOffset = 7;
constexpr uint32_t kTableOffsetOffset = 8;
constexpr uint32_t kEntryCountOffset = 12;
constexpr uint32_t kHeaderSize = 14;

// Entry record: u32 hash1, u32 hash2, u32 data offset, u32 decoded length, u32 checksum.
constexpr uint32_t kEntryRecordSize = 20;
constexpr uint32_t kMaxEntries = 0xFFFF;

enum Method : uint8_t
{
    METHOD_LZW = 1,
    METHOD_DEFLATE = 2,
    METHOD_XOR = 5,
    // Every other value selects the block scrambler; this is the one the writer uses.
    METHOD_SCRAMBLE = 3,
};

// Decoded data travel in blocks of this size; compressed chunks never exceed the input limit.
constexpr uint32_t kBlockSize = 1024;
constexpr uint32_t kInputBufferSize = 2048;
constexpr uint32_t kMaxChunkSize = kInputBufferSize - 1;
constexpr uint32_t kChunkFinalBit = 0x80000000u;
constexpr uint32_t kChunkSizeMask = 0x7FFFFFFFu;

// Deflate chunks: raw streams with a window no larger than one block.
constexpr int kDeflateWindowBits = 10;

// LZW dictionary.
constexpr uint32_t kLzwDictionarySize = 4096;
constexpr uint32_t kLzwFirstCode = 256;
constexpr uint32_t kLzwResetWidth = 8;
constexpr uint32_t kLzwMaxWidth = 12;

// Checksum: words folded into a running value, read in blocks of this size.
constexpr uint32_t kChecksumSeed = 0x714AFD31u;
constexpr uint32_t kChecksumBlockSize = 512;

// Fixed-key XOR.
constexpr uint32_t kXorKeySize = 128;
constexpr uint8_t kXorKey[kXorKeySize] = {
    0x68, 0x2B, 0x11, 0x8F, 0xC4, 0xD8, 0xD3, 0x8F, 0xAA, 0x6E, 0x2A, 0x97, 0xB6, 0xDF, 0x2B, 0x29,
    0x3C, 0x9F, 0xF4, 0x54, 0x7B, 0x80, 0x8B, 0xFA, 0x05, 0x08, 0x0C, 0x43, 0x2E, 0x0D, 0x09, 0x7C,
    0xEF, 0x22, 0xB2, 0xD9, 0xC9, 0xA8, 0xF1, 0xED, 0x43, 0x65, 0x22, 0xE5, 0x0F, 0x9B, 0xA4, 0xED,
    0xF1, 0x32, 0xAE, 0x58, 0x14, 0x73, 0x1A, 0xB0, 0xDA, 0xDF, 0x3A, 0x23, 0x9B, 0x8C, 0x4E, 0xDD,
    0x7C, 0x96, 0x0D, 0x23, 0x68, 0x9B, 0x6B, 0xC2, 0x3F, 0x0F, 0x83, 0x56, 0xEF, 0xA1, 0x82, 0xD4,
    0x95, 0x2A, 0x39, 0x38, 0x27, 0x33, 0x8D, 0x24, 0x09, 0x6C, 0x64, 0x5F, 0x2F, 0x38, 0x17, 0x9E,
    0x2B, 0xDF, 0x0B, 0x05, 0x12, 0xCD, 0x73, 0x0D, 0x40, 0x8F, 0xD2, 0x51, 0x46, 0xF0, 0x24, 0x6D,
    0x48, 0xFD, 0x17, 0x08, 0x94, 0x7B, 0x49, 0x87, 0xF6, 0xB1, 0x67, 0x78, 0xB2, 0xF3, 0x79, 0x8C,
};

// Block scrambler: state = hash2 ^ constant with the low bit set, one xorshift32 step a word.
constexpr uint32_t kScramblerConstant = 0xE9786374u;
constexpr uint32_t kScramblerSelectorMask = 0xF;
constexpr uint32_t kScramblerSelectorCount = 3;
constexpr uint32_t kScramblerSelectors[kScramblerSelectorCount] = {0x3, 0x9, 0xE};
// Decoded byte k of a selected word is scrambled byte kScramblerPermutations[s][k].
constexpr uint8_t kScramblerPermutations[kScramblerSelectorCount][4] = {
    {2, 0, 3, 1},
    {3, 2, 1, 0},
    {1, 3, 0, 2},
};
constexpr uint32_t kScramblerShiftA = 13;
constexpr uint32_t kScramblerShiftB = 17;
constexpr uint32_t kScramblerShiftC = 5;

// Keystream of stored deflate chunks: its 256 seed words come from a 64-bit
// permuted congruential generator started from the entry's hash2.
constexpr uint64_t kKeystreamSeedMultiplier = 6364136223846793005ull;
constexpr uint64_t kKeystreamSeedIncrement = 0x5614AA3B4C324E93ull;
constexpr uint64_t kKeystreamSeedMix = 0x66E3F6D0F7D02EEBull;

inline uint32_t ReadU32(const uint8_t* bytes)
{
    return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
           static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

inline uint16_t ReadU16(const uint8_t* bytes)
{
    return static_cast<uint16_t>(bytes[0] | bytes[1] << 8);
}

inline void WriteU32(uint8_t* bytes, uint32_t value)
{
    bytes[0] = static_cast<uint8_t>(value);
    bytes[1] = static_cast<uint8_t>(value >> 8);
    bytes[2] = static_cast<uint8_t>(value >> 16);
    bytes[3] = static_cast<uint8_t>(value >> 24);
}

inline void WriteU16(uint8_t* bytes, uint16_t value)
{
    bytes[0] = static_cast<uint8_t>(value);
    bytes[1] = static_cast<uint8_t>(value >> 8);
}

} // namespace ZIRK::Filesys::ArchiveFormat
