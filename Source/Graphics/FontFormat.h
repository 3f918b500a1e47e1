#pragma once

#include <cstdint>

// Layout of the binary ".fnt" bitmap font description, shared by the engine's
// reader and the font generator tool. All numbers are little-endian.
namespace ZIRK::Graphics::FontFormat {

inline constexpr char kSignature[3] = {'B', 'M', 'F'};
inline constexpr uint8_t kVersion = 3;
inline constexpr uint32_t kHeaderSize = 4; // signature and version byte

// Every block: type (8 bits), payload size (32 bits), payload.
inline constexpr uint32_t kBlockHeaderSize = 5;

enum BlockType : uint8_t
{
    BLOCK_INFO = 1,
    BLOCK_COMMON = 2,
    BLOCK_PAGES = 3,
    BLOCK_CHARS = 4,
    BLOCK_KERNING = 5,
};

// Bytes of the info and common blocks that a reader keeps.
inline constexpr uint32_t kKeptInfoSize = 16;
inline constexpr uint32_t kKeptCommonSize = 16;

// Info block offsets; the zero-terminated face name follows the fixed part.
inline constexpr uint32_t kInfoPixelSize = 0; // signed 16 bits
inline constexpr uint32_t kInfoFlags = 2;
inline constexpr uint32_t kInfoCharacterSet = 3;
inline constexpr uint32_t kInfoStretchHeight = 4; // percent, 16 bits
inline constexpr uint32_t kInfoSupersampling = 6;
inline constexpr uint32_t kInfoPadding = 7; // up, right, down, left
inline constexpr uint32_t kInfoSpacing = 11; // x, y
inline constexpr uint32_t kInfoOutline = 13;
inline constexpr uint32_t kInfoFixedSize = 14;

// Common block offsets.
inline constexpr uint32_t kCommonLineHeight = 0;
inline constexpr uint32_t kCommonBase = 2;
inline constexpr uint32_t kCommonTextureWidth = 4;
inline constexpr uint32_t kCommonTextureHeight = 6;
inline constexpr uint32_t kCommonPageCount = 8;
inline constexpr uint32_t kCommonFlags = 10;
inline constexpr uint32_t kCommonAlphaChannel = 11;
inline constexpr uint32_t kCommonRedChannel = 12;
inline constexpr uint32_t kCommonGreenChannel = 13;
inline constexpr uint32_t kCommonBlueChannel = 14;
inline constexpr uint32_t kCommonWrittenSize = 15;

// Chars block: one record per glyph.
inline constexpr uint32_t kGlyphRecordSize = 20;
inline constexpr uint32_t kGlyphId = 0;
inline constexpr uint32_t kGlyphX = 4;
inline constexpr uint32_t kGlyphY = 6;
inline constexpr uint32_t kGlyphWidth = 8;
inline constexpr uint32_t kGlyphHeight = 10;
inline constexpr uint32_t kGlyphXOffset = 12;
inline constexpr uint32_t kGlyphYOffset = 14;
inline constexpr uint32_t kGlyphXAdvance = 16;
inline constexpr uint32_t kGlyphPage = 18;
inline constexpr uint32_t kGlyphChannel = 19;

// Kerning block: {left glyph index (32 bits), right glyph index (32 bits),
// amount (signed 16 bits)}. The indices are positions in the chars block, not
// character codes; the amount is taken off the right glyph's advance.
inline constexpr uint32_t kKerningRecordSize = 10;
inline constexpr uint32_t kKerningFirst = 0;
inline constexpr uint32_t kKerningSecond = 4;
inline constexpr uint32_t kKerningAmount = 8;

// A glyph record refers to its page with one byte.
inline constexpr uint32_t kMaxPages = 256;

inline uint16_t ReadU16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

inline int16_t ReadS16(const uint8_t* p)
{
    return static_cast<int16_t>(ReadU16(p));
}

inline uint32_t ReadU32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

inline void WriteU16(uint8_t* p, uint16_t value)
{
    p[0] = static_cast<uint8_t>(value);
    p[1] = static_cast<uint8_t>(value >> 8);
}

inline void WriteU32(uint8_t* p, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(value >> (8 * i));
}

// The common block as kept in memory.
struct Common
{
    uint16_t lineHeight = 0;
    uint16_t base = 0;
    uint16_t textureWidth = 0;
    uint16_t textureHeight = 0;
    uint16_t pageCount = 0;
    uint8_t flags = 0;
    uint8_t alphaChannel = 0;
    uint8_t redChannel = 0;
    uint8_t greenChannel = 0;
    uint8_t blueChannel = 0;
    uint8_t reserved = 0;
};
static_assert(sizeof(Common) == kKeptCommonSize);

// One glyph: its rectangle in its page, where it sits against the pen, and how
// far the pen moves on. Sizes are in texels of the page image.
struct Glyph
{
    uint32_t id = 0;
    uint16_t x = 0;
    uint16_t y = 0;
    uint16_t width = 0;
    uint16_t height = 0;
    int16_t xOffset = 0;
    int16_t yOffset = 0;
    int16_t xAdvance = 0;
    uint8_t page = 0;
    uint8_t channel = 0;
};
static_assert(sizeof(Glyph) == kGlyphRecordSize);

struct KerningPair
{
    uint32_t first = 0;
    uint32_t second = 0;
    int16_t amount = 0;
};

// kept holds kKeptCommonSize bytes (zero past the block's end).
inline Common DecodeCommon(const uint8_t* kept)
{
    Common common;
    common.lineHeight = ReadU16(kept + kCommonLineHeight);
    common.base = ReadU16(kept + kCommonBase);
    common.textureWidth = ReadU16(kept + kCommonTextureWidth);
    common.textureHeight = ReadU16(kept + kCommonTextureHeight);
    common.pageCount = ReadU16(kept + kCommonPageCount);
    common.flags = kept[kCommonFlags];
    common.alphaChannel = kept[kCommonAlphaChannel];
    common.redChannel = kept[kCommonRedChannel];
    common.greenChannel = kept[kCommonGreenChannel];
    common.blueChannel = kept[kCommonBlueChannel];
    common.reserved = kept[kCommonWrittenSize];
    return common;
}

// out holds kCommonWrittenSize bytes.
inline void EncodeCommon(const Common& common, uint8_t* out)
{
    WriteU16(out + kCommonLineHeight, common.lineHeight);
    WriteU16(out + kCommonBase, common.base);
    WriteU16(out + kCommonTextureWidth, common.textureWidth);
    WriteU16(out + kCommonTextureHeight, common.textureHeight);
    WriteU16(out + kCommonPageCount, common.pageCount);
    out[kCommonFlags] = common.flags;
    out[kCommonAlphaChannel] = common.alphaChannel;
    out[kCommonRedChannel] = common.redChannel;
    out[kCommonGreenChannel] = common.greenChannel;
    out[kCommonBlueChannel] = common.blueChannel;
}

inline Glyph DecodeGlyph(const uint8_t* record)
{
    Glyph glyph;
    glyph.id = ReadU32(record + kGlyphId);
    glyph.x = ReadU16(record + kGlyphX);
    glyph.y = ReadU16(record + kGlyphY);
    glyph.width = ReadU16(record + kGlyphWidth);
    glyph.height = ReadU16(record + kGlyphHeight);
    glyph.xOffset = ReadS16(record + kGlyphXOffset);
    glyph.yOffset = ReadS16(record + kGlyphYOffset);
    glyph.xAdvance = ReadS16(record + kGlyphXAdvance);
    glyph.page = record[kGlyphPage];
    glyph.channel = record[kGlyphChannel];
    return glyph;
}

inline void EncodeGlyph(const Glyph& glyph, uint8_t* record)
{
    WriteU32(record + kGlyphId, glyph.id);
    WriteU16(record + kGlyphX, glyph.x);
    WriteU16(record + kGlyphY, glyph.y);
    WriteU16(record + kGlyphWidth, glyph.width);
    WriteU16(record + kGlyphHeight, glyph.height);
    WriteU16(record + kGlyphXOffset, static_cast<uint16_t>(glyph.xOffset));
    WriteU16(record + kGlyphYOffset, static_cast<uint16_t>(glyph.yOffset));
    WriteU16(record + kGlyphXAdvance, static_cast<uint16_t>(glyph.xAdvance));
    record[kGlyphPage] = glyph.page;
    record[kGlyphChannel] = glyph.channel;
}

inline KerningPair DecodeKerningPair(const uint8_t* record)
{
    KerningPair pair;
    pair.first = ReadU32(record + kKerningFirst);
    pair.second = ReadU32(record + kKerningSecond);
    pair.amount = ReadS16(record + kKerningAmount);
    return pair;
}

inline void EncodeKerningPair(const KerningPair& pair, uint8_t* record)
{
    WriteU32(record + kKerningFirst, pair.first);
    WriteU32(record + kKerningSecond, pair.second);
    WriteU16(record + kKerningAmount, static_cast<uint16_t>(pair.amount));
}

} // namespace ZIRK::Graphics::FontFormat
