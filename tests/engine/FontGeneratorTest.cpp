/*
 * Runs the font generator as a separate program and checks the description and page images it
 * writes, then checks the font bundled with the build. The fixture generates a fresh font in a
 * temporary folder for each test and reads it with the engine's own FontFile, so the writer and
 * the reader are tested against each other. Page images are decoded only where their pixels
 * matter.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "BuildDir.h"
#include "CapturedLog.h"
#include "Filesys/File.h"
#include "Graphics/DecodedImage.h"
#include "Graphics/FontFile.h"
#include "Graphics/PngDecoder.h"
#include "TempDir.h"

namespace {

using ZIRK::Filesys::File;
using ZIRK::Graphics::DecodedImage;
using ZIRK::Graphics::FontFile;
using ZIRK::Graphics::PngDecoder;
using ZIRK::Graphics::PremultiplyMode;
using Glyph = ZIRK::Graphics::FontFormat::Glyph;

const std::string kTool = BuildDir() + "/tools/fontgen/fontgen";
// The generator tests need this face installed at this path; without it the command in SetUp fails
// and so do they.
const char* const kFace = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

bool ReadFont(const std::string& path, FontFile& font)
{
    File file;
    return file.OpenRead(path.c_str()) && font.Read(file, path.c_str());
}

// Decodes without premultiplying, so the texels are compared as the generator stored them.
bool ReadPage(const std::string& path, DecodedImage& page)
{
    File file;
    return file.OpenRead(path.c_str()) && PngDecoder::Decode(file, path.c_str(), PremultiplyMode::Off, page);
}

// Finds the first glyph with this character and returns its table index, the number used in
// kerning pairs, or -1 if there is none.
int GlyphIndexOf(const FontFile& font, uint32_t character)
{
    for (size_t i = 0; i < font.GetGlyphs().size(); ++i)
    {
        if (font.GetGlyphs()[i].id == character)
            return static_cast<int>(i);
    }
    return -1;
}

// Right and bottom edges are exclusive: a glyph at x = 10 with width 4 covers 10 to 13. Neighbours
// may therefore touch without overlapping, and an empty rectangle contains no pixel.
bool Inside(const Glyph& glyph, uint32_t x, uint32_t y)
{
    return x >= glyph.x && x < glyph.x + glyph.width && y >= glyph.y && y < glyph.y + glyph.height;
}

// Small pages force the glyphs of a 16-pixel face onto more than one page.
class FontGeneratorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The quotes keep paths with spaces in one piece. 16 is the pixel size and 128 by 128 the
        // page size. Only the normal output is discarded, so errors still reach the console.
        const std::string command =
            "'" + std::string(kTool) + "' '" + kFace + "' 16 '" + (m_dir / "face.fnt") + "' 128 128 > /dev/null";
        ASSERT_EQ(0, std::system(command.c_str())) << command;
        ASSERT_TRUE(ReadFont(m_dir / "face.fnt", m_font));
    }

    TempDir m_dir;
    FontFile m_font;
};

TEST_F(FontGeneratorTest, WritesEveryCharacterOnceInsideItsPage)
{
    ASSERT_GE(m_font.GetPageCount(), 2u);
    for (uint32_t page = 0; page < m_font.GetPageCount(); ++page)
        EXPECT_EQ("face_" + std::to_string(page) + ".png", m_font.GetPageName(page));
    EXPECT_EQ(128, m_font.GetCommon().textureWidth);
    EXPECT_GE(m_font.GetCommon().lineHeight, 16);
    EXPECT_LT(m_font.GetCommon().base, m_font.GetCommon().lineHeight);

    std::vector<int> seen(0x10000, 0);
    for (uint32_t i = 0; i < m_font.GetGlyphs().size(); ++i)
    {
        const Glyph& glyph = m_font.GetGlyphs()[i];
        EXPECT_TRUE(m_font.IsGlyphMappable(i));
        // The sum is the first column after the glyph, so 128 itself is still inside the page.
        EXPECT_LE(glyph.x + glyph.width, 128);
        EXPECT_LE(glyph.y + glyph.height, 128);
        EXPECT_GT(glyph.xAdvance, 0) << glyph.id;
        // The table covers ids up to 0xFFFF; a larger one must not be used as an index.
        if (glyph.id < seen.size())
        {
            ++seen[glyph.id];
        }
    }
    // Samples of the expected character set, among them its ends at 32 and 126, accented letters
    // and the euro sign. Each must appear exactly once, and the control character 31 not at all.
    for (uint32_t c : {32u, 65u, 86u, 126u, 0xE9u, 0xFFu, 0x20ACu})
        EXPECT_EQ(1, seen[c]) << c;
    EXPECT_EQ(0, seen[31]);
}

TEST_F(FontGeneratorTest, KernsPairsByGlyphIndex)
{
    const int a = GlyphIndexOf(m_font, 'A');
    const int v = GlyphIndexOf(m_font, 'V');
    ASSERT_GE(a, 0);
    ASSERT_GE(v, 0);
    // Both start at zero, so a missing A and V pair fails the check below, while a missing A and A
    // pair is what is wanted.
    int av = 0;
    int aa = 0;
    for (const auto& pair : m_font.GetKerningPairs())
    {
        // Each member has to be a valid glyph index. A generator that wrote font-internal glyph
        // numbers instead could exceed the table.
        ASSERT_LT(pair.first, m_font.GetGlyphs().size());
        ASSERT_LT(pair.second, m_font.GetGlyphs().size());
        EXPECT_NE(0, pair.amount);
        if (pair.first == static_cast<uint32_t>(a) && pair.second == static_cast<uint32_t>(v))
            av = pair.amount;
        if (pair.first == static_cast<uint32_t>(a) && pair.second == static_cast<uint32_t>(a))
            aa = pair.amount;
    }
    EXPECT_GT(av, 0) << "A and V are drawn closer together";
    EXPECT_EQ(0, aa);
}

// The page images hold exactly the glyphs: ink inside each glyph's rectangle
// and nothing anywhere else.
TEST_F(FontGeneratorTest, PagesHoldInkOnlyInsideGlyphRectangles)
{
    for (uint32_t page = 0; page < m_font.GetPageCount(); ++page)
    {
        DecodedImage image;
        ASSERT_TRUE(ReadPage(m_dir / m_font.GetPageName(page), image));
        ASSERT_EQ(128u, image.GetWidth());
        ASSERT_EQ(DecodedImage::FORMAT_RGBA, image.GetPixelFormat());
        std::vector<const Glyph*> glyphs;
        for (const Glyph& glyph : m_font.GetGlyphs())
        {
            // Coordinates repeat from page to page, so only the glyphs of this page may claim its
            // pixels.
            if (glyph.page == page)
                glyphs.push_back(&glyph);
        }
        std::vector<int> ink(glyphs.size(), 0);
        for (uint32_t y = 0; y < image.GetHeight(); ++y)
        {
            for (uint32_t x = 0; x < image.GetWidth(); ++x)
            {
                const uint8_t alpha = image.GetTexel(x, y)[3];
                // Counts the rectangles that hold this pixel. More than one means bad packing, and
                // none means that the pixel must be fully transparent, which catches ink spilling
                // over a glyph's edge.
                int owners = 0;
                for (size_t i = 0; i < glyphs.size(); ++i)
                {
                    if (Inside(*glyphs[i], x, y))
                    {
                        ++owners;
                        ink[i] += alpha;
                    }
                }
                ASSERT_LE(owners, 1) << "glyph rectangles overlap at " << x << "," << y;
                if (owners == 0)
                {
                    ASSERT_EQ(0, alpha) << "ink outside every glyph at " << x << "," << y << " page " << page;
                }
            }
        }
        for (size_t i = 0; i < glyphs.size(); ++i)
        {
            // Glyphs without width, as a space may be, have nothing to show and are left out of
            // the ink check.
            if (glyphs[i]->width > 0)
            {
                EXPECT_GT(ink[i], 0) << "glyph " << glyphs[i]->id << " is blank";
            }
        }
    }
}

TEST(FontGeneratorBundleTest, TheBundledFontReadsBackCleanly)
{
    const std::string folder = BuildDir() + "/resources/fonts/";
    CapturedLog log;
    FontFile font;
    ASSERT_TRUE(ReadFont(folder + "dejavusans12.fnt", font));
    // An empty log matters as much as the successful read, since the reader also accepts files
    // from which it had to drop something.
    EXPECT_EQ("", log.Text());
    ASSERT_EQ(1u, font.GetPageCount());
    DecodedImage page;
    EXPECT_TRUE(ReadPage(folder + font.GetPageName(0), page));
    // The replacement character must be in the bundled font, and so must some kerning, without
    // which a kerned line could not be drawn from it.
    EXPECT_GE(GlyphIndexOf(font, 0xFFFD), 0);
    EXPECT_FALSE(font.GetKerningPairs().empty());
}

} // namespace
