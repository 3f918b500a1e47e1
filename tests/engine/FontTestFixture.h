/*
 * Assembles font files in memory from small literal descriptions and supplies one ready-made font
 * of ten glyphs. The builder holds one growing byte string: it starts with a four-byte signature,
 * and each block call appends a type byte, a 32-bit size and a payload, then returns the builder
 * so that calls chain. Blocks land in the order they are called, and nothing checks that order or
 * that the page count matches the names given. The finished bytes can be written to disk or loaded
 * into a stream.
 */
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "Filesys/BufferedStream.h"

// Builds ".fnt" files byte by byte for the font tests. The bytes are laid out
// here by hand rather than with the engine's encoders, so a layout fault in
// the shared header cannot hide itself.
namespace FontTestFixture {

// The field order is the order of the brace initialisers in the glyph tables, so moving a field
// silently changes every table.
struct GlyphSpec
{
    uint32_t id;
    uint16_t x, y, width, height;
    int16_t xOffset, yOffset, xAdvance;
    uint8_t page = 0;
    uint8_t channel = 15;
};

struct KerningSpec
{
    // Glyph indices in the order the records were written, not character codes.
    uint32_t first;
    uint32_t second;
    int16_t amount;
};

class FntBuilder
{
public:
    FntBuilder() : m_bytes("BMF\x03", 4) {}

    static void Put8(std::string& out, uint32_t value) { out.push_back(static_cast<char>(value & 0xFF)); }
    static void Put16(std::string& out, uint32_t value)
    {
        Put8(out, value);
        Put8(out, value >> 8);
    }
    // Low half first, so 0x0001FFFF becomes FF FF 01 00.
    static void Put32(std::string& out, uint32_t value)
    {
        Put16(out, value);
        Put16(out, value >> 16);
    }

    // A block whose size field says claimedSize although payload is given.
    FntBuilder& RawBlock(uint8_t type, const std::string& payload, uint32_t claimedSize)
    {
        Put8(m_bytes, type);
        Put32(m_bytes, claimedSize);
        m_bytes += payload;
        return *this;
    }
    FntBuilder& Block(uint8_t type, const std::string& payload)
    {
        return RawBlock(type, payload, static_cast<uint32_t>(payload.size()));
    }

    FntBuilder& Info(const std::string& faceName = "Fixture Face")
    {
        std::string payload;
        Put16(payload, 16);                     // size
        Put8(payload, 0);                       // flags
        Put8(payload, 0);                       // character set
        Put16(payload, 100);                    // stretch
        // The length is passed because the last byte is zero, which a plain literal would lose.
        payload += std::string("\x01\x01\x02\x03\x04\x05\x06\x00", 8); // aa, padding, spacing, outline
        payload += faceName;
        payload.push_back('\0');
        return Block(1, payload);
    }

    FntBuilder& Common(uint16_t lineHeight, uint16_t base, uint16_t pages, uint16_t width = 64, uint16_t height = 32)
    {
        std::string payload;
        Put16(payload, lineHeight);
        Put16(payload, base);
        Put16(payload, width);
        Put16(payload, height);
        Put16(payload, pages);
        payload += std::string("\x00\x01\x00\x00\x00", 5); // flags, channels
        return Block(2, payload);
    }

    FntBuilder& Pages(std::initializer_list<std::string> names)
    {
        std::string payload;
        for (const std::string& name : names)
        {
            payload += name;
            payload.push_back('\0');
        }
        return Block(3, payload);
    }

    // One record is 20 bytes: 4 for the id, 8 for the rectangle, 6 for offsets and advance, 2 for
    // page and channel.
    static std::string GlyphRecord(const GlyphSpec& glyph)
    {
        std::string record;
        Put32(record, glyph.id);
        Put16(record, glyph.x);
        Put16(record, glyph.y);
        Put16(record, glyph.width);
        Put16(record, glyph.height);
        // The cast keeps the two's complement bits, so -1 is written as FF FF.
        Put16(record, static_cast<uint16_t>(glyph.xOffset));
        Put16(record, static_cast<uint16_t>(glyph.yOffset));
        Put16(record, static_cast<uint16_t>(glyph.xAdvance));
        Put8(record, glyph.page);
        Put8(record, glyph.channel);
        return record;
    }

    // The tail counts towards the block's size, so a tail of 1 to 19 bytes gives a block that is
    // not a whole number of 20-byte records.
    FntBuilder& Chars(const std::vector<GlyphSpec>& glyphs, const std::string& tail = "")
    {
        std::string payload;
        for (const GlyphSpec& glyph : glyphs)
            payload += GlyphRecord(glyph);
        return Block(4, payload + tail);
    }

    FntBuilder& Kerning(const std::vector<KerningSpec>& pairs, const std::string& tail = "")
    {
        std::string payload;
        for (const KerningSpec& pair : pairs)
        {
            Put32(payload, pair.first);
            Put32(payload, pair.second);
            Put16(payload, static_cast<uint16_t>(pair.amount));
        }
        return Block(5, payload + tail);
    }

    FntBuilder& Append(const std::string& bytes)
    {
        m_bytes += bytes;
        return *this;
    }

    // The reference lives as long as the builder; a caller chaining on a temporary must copy it in
    // the same statement, as FixtureFont does by returning a value.
    const std::string& Bytes() const { return m_bytes; }

private:
    std::string m_bytes;
};

// A font of ten glyphs on one 64 x 32 page. Indices matter: kerning names
// them. 5 is 'V', 7 is 'W'; 8 and 9 have ids the character map cannot hold.
inline const std::vector<GlyphSpec>& FixtureGlyphs()
{
    static const std::vector<GlyphSpec> glyphs = {
        {'A', 0, 0, 8, 9, 0, 2, 10},       {'B', 8, 0, 8, 9, 1, 2, 11},     {'?', 16, 0, 6, 9, 0, 2, 7},
        {0xE9, 22, 0, 7, 10, 0, 1, 9},     {'a', 29, 0, 5, 7, 0, 4, 6},     {'V', 34, 0, 10, 9, -1, 2, 12},
        {0x4E00, 44, 0, 15, 15, 0, 0, 16}, {'W', 0, 16, 13, 9, 0, 2, 14},   {0x1FFFF, 0, 0, 1, 1, 0, 0, 99},
        {0xFFFF, 0, 0, 1, 1, 0, 0, 77},
    };
    return glyphs;
}

inline std::string FixtureFont(const std::string& pageName = "fixture_0.png")
{
    // The pairs are V then W by 2 and A then V by 3. The amounts are taken off the width, so "AVW"
    // measures 10 + 12 + 14 - 3 - 2 = 31.
    return FntBuilder()
        .Info()
        .Common(18, 14, 1)
        .Pages({pageName})
        .Chars(FixtureGlyphs())
        .Kerning({{5, 7, 2}, {0, 5, 3}})
        .Bytes();
}

inline void FillStream(ZIRK::Filesys::BufferedStream& stream, const std::string& bytes)
{
    stream.Open(static_cast<uint32_t>(bytes.size()));
    if (!bytes.empty())
        stream.Write(bytes.data(), 1, static_cast<uint32_t>(bytes.size()));
    // Writing leaves the position at the end, so it is put back for the reader to start at the
    // first byte.
    stream.Seek(0, 0);
}

} // namespace FontTestFixture
