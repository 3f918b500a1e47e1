// fontgen: makes a bitmap font from a TrueType face.
//   fontgen <face.ttf> <pixel height> <output.fnt> [page width] [page height]
// Writes the ".fnt" description and its pages "<name>_<n>.png" beside it.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "FntWriter.h"
#include "FontRasterizer.h"
#include "GlyphPacker.h"
#include "RgbaPngFile.h"

namespace FontFormat = ZIRK::Graphics::FontFormat;

namespace {

// Width and height alike when the command line gives no page size.
constexpr int kDefaultPageSize = 256;
// Goes to the packer as its spacing and into the description, so the two agree.
constexpr int kPadding = 1;
constexpr uint8_t kAllChannels = 15;
constexpr uint8_t kChannelHoldsGlyph = 0;
constexpr uint8_t kChannelIsOne = 4;

// Printable ASCII, Latin-1, the common typographic marks and the replacement
// character for text the font cannot show.
std::vector<uint32_t> CharacterSet()
{
    std::vector<uint32_t> characters;
    // The codes 127 to 159 left out between the two ranges are control characters with nothing to
    // draw.
    for (uint32_t c = 32; c <= 126; ++c)
        characters.push_back(c);
    for (uint32_t c = 160; c <= 255; ++c)
        characters.push_back(c);
    for (uint32_t c : {0x2013u, 0x2014u, 0x2018u, 0x2019u, 0x201Cu, 0x201Du, 0x2026u, 0x20ACu, 0xFFFDu})
        characters.push_back(c);
    return characters;
}

struct Options
{
    std::string facePath;
    int pixelHeight = 0;
    std::filesystem::path output;
    int pageWidth = kDefaultPageSize;
    int pageHeight = kDefaultPageSize;
};

// Accepts a whole decimal number from 1 to limit and leaves out untouched otherwise. strtol stops
// at the first character it cannot use, so "32px" fails on the leftover text and an empty argument
// fails because nothing was read. A number too large for long comes back as LONG_MAX, which the
// limit rejects.
bool ParsePositive(const char* text, int limit, int& out)
{
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || value <= 0 || value > limit)
        return false;
    out = static_cast<int>(value);
    return true;
}

// argc counts the program name, so 4 means no page size and 6 means both sides; a width without a
// height is refused. The limits of 1024 and 4096 also keep the sizes within the 16-bit fields that
// Describe casts them to.
bool ParseOptions(int argc, char** argv, Options& options)
{
    if (argc != 4 && argc != 6)
        return false;
    options.facePath = argv[1];
    options.output = argv[3];
    if (!ParsePositive(argv[2], 1024, options.pixelHeight))
        return false;
    return argc == 4 || (ParsePositive(argv[4], 4096, options.pageWidth) &&
                         ParsePositive(argv[5], 4096, options.pageHeight));
}

struct PlacedGlyph
{
    RasterGlyph raster;
    GlyphPacker::Placement placement;
};

// Fills placed in character set order, without the characters the face lacks. An index into placed
// is therefore not an index into the character set, and everything later that numbers glyphs
// counts in placed.
bool RenderAndPlace(FontRasterizer& rasterizer, GlyphPacker& packer, std::vector<PlacedGlyph>& placed)
{
    for (uint32_t character : CharacterSet())
    {
        PlacedGlyph glyph;
        if (!rasterizer.Render(character, glyph.raster))
            continue;
        // A glyph without pixels, such as the space, skips the packer but is still kept for its
        // advance. Its placement stays at page 0, position 0, 0.
        if (glyph.raster.width > 0 && glyph.raster.height > 0 &&
            !packer.Place(glyph.raster.width, glyph.raster.height, glyph.placement))
        {
            std::fprintf(stderr, "fontgen: glyph U+%04X does not fit on a page\n", character);
            return false;
        }
        placed.push_back(std::move(glyph));
    }
    return true;
}

// Narrows the values to the record's field sizes. The page number has only 8 bits, which is why
// main checks the page count before any record is made.
FontFormat::Glyph MakeRecord(const PlacedGlyph& glyph, int base)
{
    FontFormat::Glyph record;
    record.id = glyph.raster.character;
    record.x = static_cast<uint16_t>(glyph.placement.x);
    record.y = static_cast<uint16_t>(glyph.placement.y);
    record.width = static_cast<uint16_t>(glyph.raster.width);
    record.height = static_cast<uint16_t>(glyph.raster.height);
    record.xOffset = static_cast<int16_t>(glyph.raster.left);
    // top counts upwards from the baseline, while the offset counts downwards from the top of the
    // line. With a base of 26 and a top of 20 the bitmap starts 6 pixels down; a glyph reaching
    // above the line gets a negative offset.
    record.yOffset = static_cast<int16_t>(base - glyph.raster.top);
    record.xAdvance = static_cast<int16_t>(glyph.raster.advance);
    record.page = static_cast<uint8_t>(glyph.placement.page);
    record.channel = kAllChannels;
    return record;
}

// Kerning pairs name glyphs by their position in the chars block.
std::vector<FontFormat::KerningPair> FindKerningPairs(const FontRasterizer& rasterizer,
                                                      const std::vector<PlacedGlyph>& placed)
{
    std::vector<FontFormat::KerningPair> pairs;
    // Asks for every ordered pair, a glyph with itself included, since "AV" and "VA" can differ.
    // The work grows with the square of the glyph count: 200 glyphs make 40,000 queries. Only
    // pairs with a non-zero amount are stored.
    for (size_t left = 0; left < placed.size(); ++left)
    {
        for (size_t right = 0; right < placed.size(); ++right)
        {
            const int amount = rasterizer.GetNarrowing(placed[left].raster, placed[right].raster);
            if (amount != 0)
                pairs.push_back({static_cast<uint32_t>(left), static_cast<uint32_t>(right),
                                 static_cast<int16_t>(amount)});
        }
    }
    return pairs;
}

// A coverage page as white texels whose alpha is the coverage, so the drawing colour tints them.
std::vector<uint8_t> WhiteTexels(const std::vector<uint8_t>& coverage)
{
    // Starting with every byte at 255 makes the colour white, so the loop sets only the fourth
    // byte of each texel. The alpha of texel 2, for example, is byte 11.
    std::vector<uint8_t> texels(coverage.size() * 4, 255);
    for (size_t i = 0; i < coverage.size(); ++i)
        texels[i * 4 + 3] = coverage[i];
    return texels;
}

// Needs the placements and the description to come from the same packer run: there is one page per
// name, and each glyph's page number indexes that list. The packer reports at least one page, so a
// font without any visible glyph still gets a blank one.
bool WritePages(const Options& options, const std::vector<PlacedGlyph>& placed, const FntDescription& description)
{
    const size_t pageTexels = static_cast<size_t>(options.pageWidth) * static_cast<size_t>(options.pageHeight);
    // Zero coverage leaves the padding and unused space fully transparent.
    std::vector<std::vector<uint8_t>> pages(description.pageNames.size(), std::vector<uint8_t>(pageTexels, 0));
    for (const PlacedGlyph& glyph : placed)
    {
        std::vector<uint8_t>& page = pages[glyph.placement.page];
        // Copies row by row, because the bitmap and the page have different widths. On a page 256
        // wide, pixel 2, 1 of a glyph placed at 10, 3 lands at (3 + 1) * 256 + 10 + 2 = 1036. A
        // glyph without pixels copies nothing.
        for (int y = 0; y < glyph.raster.height; ++y)
            for (int x = 0; x < glyph.raster.width; ++x)
                page[static_cast<size_t>((glyph.placement.y + y) * options.pageWidth + glyph.placement.x + x)] =
                    glyph.raster.coverage[static_cast<size_t>(y * glyph.raster.width + x)];
    }
    // Empty when the output is a bare file name, and the pages then go to the current directory.
    const std::filesystem::path folder = options.output.parent_path();
    for (size_t i = 0; i < pages.size(); ++i)
    {
        const std::filesystem::path path = folder / description.pageNames[i];
        const std::vector<uint8_t> texels = WhiteTexels(pages[i]);
        if (!WriteRgbaPng(path.string(), options.pageWidth, options.pageHeight, texels.data()))
        {
            std::fprintf(stderr, "fontgen: cannot write %s\n", path.string().c_str());
            return false;
        }
    }
    return true;
}

FntDescription Describe(const Options& options, const FontRasterizer& rasterizer,
                        const std::vector<PlacedGlyph>& placed, uint32_t pageCount)
{
    FntDescription description;
    description.faceName = rasterizer.GetFaceName();
    description.pixelSize = static_cast<int16_t>(options.pixelHeight);
    description.padding = kPadding;
    description.common.lineHeight = static_cast<uint16_t>(rasterizer.GetLineHeight());
    description.common.base = static_cast<uint16_t>(rasterizer.GetBase());
    description.common.textureWidth = static_cast<uint16_t>(options.pageWidth);
    description.common.textureHeight = static_cast<uint16_t>(options.pageHeight);
    description.common.pageCount = static_cast<uint16_t>(pageCount);
    description.common.alphaChannel = kChannelHoldsGlyph;
    description.common.redChannel = kChannelIsOne;
    description.common.greenChannel = kChannelIsOne;
    description.common.blueChannel = kChannelIsOne;
    // The names carry no folder, because the pages lie beside the description: "out/menu.fnt"
    // lists "menu_0.png", and WritePages puts the folder back.
    const std::string stem = options.output.stem().string();
    for (uint32_t page = 0; page < pageCount; ++page)
        description.pageNames.push_back(stem + "_" + std::to_string(page) + ".png");
    // Must keep the order of placed, since the kerning pairs found below use positions in it as
    // glyph indices.
    for (const PlacedGlyph& glyph : placed)
        description.glyphs.push_back(MakeRecord(glyph, rasterizer.GetBase()));
    description.kerningPairs = FindKerningPairs(rasterizer, placed);
    return description;
}

} // namespace

// Returns 2 for a wrong command line and 1 for any later failure. The description is written last,
// so a page that cannot be written ends the run before the ".fnt" is touched, though pages already
// written stay on disk.
int main(int argc, char** argv)
{
    Options options;
    if (!ParseOptions(argc, argv, options))
    {
        std::fprintf(stderr, "usage: fontgen <face.ttf> <pixel height> <output.fnt> [page width] [page height]\n");
        return 2;
    }
    FontRasterizer rasterizer;
    if (!rasterizer.Open(options.facePath.c_str(), options.pixelHeight))
    {
        std::fprintf(stderr, "fontgen: %s\n", rasterizer.GetError().c_str());
        return 1;
    }
    GlyphPacker packer(options.pageWidth, options.pageHeight, kPadding);
    std::vector<PlacedGlyph> placed;
    if (!RenderAndPlace(rasterizer, packer, placed))
        return 1;
    // Has to come before Describe, whose records would silently cut a larger page number down to 8
    // bits.
    if (packer.GetPageCount() > FontFormat::kMaxPages)
    {
        std::fprintf(stderr, "fontgen: %u pages are more than a glyph can refer to\n", packer.GetPageCount());
        return 1;
    }

    const FntDescription description = Describe(options, rasterizer, placed, packer.GetPageCount());
    if (!WritePages(options, placed, description))
        return 1;
    if (!WriteFnt(options.output.string(), description))
    {
        std::fprintf(stderr, "fontgen: cannot write %s\n", options.output.string().c_str());
        return 1;
    }
    std::printf("fontgen: %zu glyphs on %u page(s), %zu kerning pairs -> %s\n", description.glyphs.size(),
                packer.GetPageCount(), description.kerningPairs.size(), options.output.string().c_str());
    return 0;
}
