/*
 * Encodes a font description into a byte vector and saves it. Every block is a type byte, a 32-bit
 * payload length and the payload, so each size is worked out before its block is begun. The
 * helpers append to one shared vector, which makes the order of calls the order of blocks in the
 * file.
 */
#include "FntWriter.h"

#include <cstring>
#include <fstream>

namespace FontFormat = ZIRK::Graphics::FontFormat;

namespace {

// Appends a block header and returns where its payload starts.
size_t BeginBlock(std::vector<uint8_t>& out, FontFormat::BlockType type, size_t payloadSize)
{
    const size_t start = out.size();
    // Growing the vector may move its storage, so callers receive an offset and form pointers only
    // afterwards. The zero fill covers payload bytes they leave unset.
    out.resize(start + FontFormat::kBlockHeaderSize + payloadSize, 0);
    out[start] = type;
    FontFormat::WriteU32(out.data() + start + 1, static_cast<uint32_t>(payloadSize));
    return start + FontFormat::kBlockHeaderSize;
}

void AppendInfo(std::vector<uint8_t>& out, const FntDescription& description)
{
    // The extra byte is the name's terminator: a 5-letter name adds 6 bytes, an empty one adds 1.
    const size_t size = FontFormat::kInfoFixedSize + description.faceName.size() + 1;
    const size_t at = BeginBlock(out, FontFormat::BLOCK_INFO, size);
    uint8_t* info = out.data() + at;
    FontFormat::WriteU16(info + FontFormat::kInfoPixelSize, static_cast<uint16_t>(description.pixelSize));
    FontFormat::WriteU16(info + FontFormat::kInfoStretchHeight, 100);
    info[FontFormat::kInfoSupersampling] = 1;
    for (uint32_t side = 0; side < 4; ++side)
        info[FontFormat::kInfoPadding + side] = description.padding;
    // One padding value serves all four sides and both spacing fields.
    info[FontFormat::kInfoSpacing] = description.padding;
    info[FontFormat::kInfoSpacing + 1] = description.padding;
    std::memcpy(info + FontFormat::kInfoFixedSize, description.faceName.c_str(), description.faceName.size() + 1);
}

void AppendPages(std::vector<uint8_t>& out, const FntDescription& description)
{
    size_t size = 0;
    // Has to match the copying loop below byte for byte: two 10-letter names need 22 bytes.
    for (const std::string& name : description.pageNames)
        size += name.size() + 1;
    size_t at = BeginBlock(out, FontFormat::BLOCK_PAGES, size);
    for (const std::string& name : description.pageNames)
    {
        std::memcpy(out.data() + at, name.c_str(), name.size() + 1);
        at += name.size() + 1;
    }
}

} // namespace

std::vector<uint8_t> EncodeFnt(const FntDescription& description)
{
    // Using sizeof as the element count relies on the signature's elements being one byte each.
    std::vector<uint8_t> out(FontFormat::kSignature, FontFormat::kSignature + sizeof(FontFormat::kSignature));
    out.push_back(FontFormat::kVersion);
    AppendInfo(out, description);

    const size_t common = BeginBlock(out, FontFormat::BLOCK_COMMON, FontFormat::kCommonWrittenSize);
    FontFormat::EncodeCommon(description.common, out.data() + common);

    AppendPages(out, description);

    // No glyph count is stored, only the payload length. Without glyphs an empty block is still
    // written.
    size_t at = BeginBlock(out, FontFormat::BLOCK_CHARS, description.glyphs.size() * FontFormat::kGlyphRecordSize);
    for (const FontFormat::Glyph& glyph : description.glyphs)
    {
        FontFormat::EncodeGlyph(glyph, out.data() + at);
        at += FontFormat::kGlyphRecordSize;
    }

    // Without pairs the block is left out entirely, header included.
    if (!description.kerningPairs.empty())
    {
        at = BeginBlock(out, FontFormat::BLOCK_KERNING,
                        description.kerningPairs.size() * FontFormat::kKerningRecordSize);
        for (const FontFormat::KerningPair& pair : description.kerningPairs)
        {
            FontFormat::EncodeKerningPair(pair, out.data() + at);
            at += FontFormat::kKerningRecordSize;
        }
    }
    return out;
}

bool WriteFnt(const std::string& path, const FntDescription& description)
{
    const std::vector<uint8_t> bytes = EncodeFnt(description);
    // Binary mode prevents newline translation of the encoded bytes.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(file);
}
