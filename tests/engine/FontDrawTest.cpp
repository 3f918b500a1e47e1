/*
 * Checks how a loaded font turns text into textured quads, first as vertex data and then as real
 * pixels. The headless fixture writes a small page image and a font description to a temporary
 * folder, loads both, and lets the tests draw strings and read the quads back from the page's
 * opaque batch or the image manager's ordered one. The GL test instead composes the expected
 * picture from the font file and its page image, draws the same text and compares the two. Both
 * fixtures clear the shared file manager before and after a test, because that object outlives the
 * test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "BuildDir.h"
#include "CapturedLog.h"
#include "Filesys/File.h"
#include "Filesys/FileManager.h"
#include "FontTestFixture.h"
#include "Graphics/Batch.h"
#include "Graphics/Font.h"
#include "Graphics/FontFile.h"
#include "Graphics/DecodedImage.h"
#include "Graphics/ImageBase.h"
#include "Graphics/PngDecoder.h"
#include "GraphicsTestSupport.h"
#include "ImageDecoderTestSupport.h"
#include "TempDir.h"

namespace {

using namespace ZIRK::Graphics;
using namespace FontTestFixture;
using ZIRK::Filesys::g_FileManager;

constexpr int kFloatsPerVertex = 9; // position 3, colour 4, texture coordinate 2
constexpr uint32_t kPageWidth = 64;
constexpr uint32_t kPageHeight = 32;

struct DrawnQuad
{
    // Edges are in target pixels and the u and v values are fractions of the page, all taken from
    // the top-left and bottom-right vertices. The alpha is read from the top-left vertex alone.
    float left, top, right, bottom;
    float u0, v0, u1, v1;
    float alpha;
};

// Reads back the quads a batch holds, corner TL and BR of each.
std::vector<DrawnQuad> QuadsOf(const Batch& batch)
{
    std::vector<DrawnQuad> quads;
    // Four vertices make one quad. The bound is written as first + 3 < count so that an empty
    // batch gives no quads and a trailing incomplete group is never read; count - 4 would wrap
    // around for an unsigned zero.
    for (uint32_t first = 0; first + 3 < batch.Vertices.GetCount(); first += 4)
    {
        // Vertices are viewed as plain floats: 0 to 2 hold the position, 3 to 6 the colour with
        // alpha at 6, and 7 and 8 the texture coordinate. The fourth vertex of a group is the
        // bottom-right corner.
        const auto* tl = reinterpret_cast<const float*>(batch.Vertices.At(first));
        const auto* br = reinterpret_cast<const float*>(batch.Vertices.At(first + 3));
        quads.push_back({tl[0], tl[1], br[0], br[1], tl[7], tl[8], br[7], br[8], tl[6]});
    }
    return quads;
}

// Builds a page that is white and opaque throughout. The headless tests look only at quad geometry
// and alpha, so the page's size matters to them but its content does not.
std::string PagePng()
{
    ImageDecoderTestSupport::PngDescription page;
    page.width = kPageWidth;
    page.height = kPageHeight;
    page.pixels.assign(kPageWidth * kPageHeight * 4, 255);
    const std::vector<uint8_t> bytes = ImageDecoderTestSupport::WritePng(page);
    return std::string(bytes.begin(), bytes.end());
}

// The headless graphics manager keeps every submitted vertex in the page's
// batches, where the glyph quads can be read back.
class FontDrawTest : public GraphicsTest::HeadlessGraphicsTest
{
protected:
    void SetUp() override
    {
        g_FileManager.Clear();
        GraphicsTest::HeadlessGraphicsTest::SetUp();
        // Both files must exist before Load, which brings in the page image along with the
        // description. The image is then looked up under the same path to get at its batches.
        m_dir.WriteFile("font/fixture_0.png", PagePng());
        m_dir.WriteFile("font/fixture.fnt", FixtureFont());
        ASSERT_TRUE(m_font.Load((m_dir / "font/fixture.fnt").c_str()));
        m_page = g_ImageManager.FindImage((m_dir / "font/fixture_0.png").c_str());
        ASSERT_TRUE(m_page);
        g_GraphicsManager.BeginFrame();
    }
    void TearDown() override
    {
        // The test's own handle to the page is dropped before the font unloads, and both go before
        // the base class tears the graphics down.
        m_page = ImageHandle();
        m_font.Unload();
        GraphicsTest::HeadlessGraphicsTest::TearDown();
        g_FileManager.Clear();
    }

    std::vector<DrawnQuad> OpaqueQuads() const
    {
        // Anything other than exactly one opaque batch gives an empty list, so text split over
        // several batches fails a test's size check instead of being compared in part.
        return m_page->GetOpaqueBatchCount() == 1 ? QuadsOf(*m_page->GetOpaqueBatch(0)) : std::vector<DrawnQuad>();
    }

    TempDir m_dir;
    Font m_font;
    ImageHandle m_page;
};

const Color kWhite(1.0f, 1.0f, 1.0f, 1.0f);

TEST_F(FontDrawTest, PlacesEachGlyphByItsOffsetsAdvanceAndKerningTimesTheScale)
{
    // The last two arguments are the box width and the centring flag. With a width of zero the
    // text simply starts at x. The two scales differ so that a mix-up of the axes would show.
    m_font.DrawStringScaled("AVxW", 10.0f, 20.0f, 2.0f, 3.0f, kWhite, 0, false);
    EXPECT_EQ(0u, m_page->GetFlags() & ImageBase::FLAG_EXPLICIT_BATCH) << "the batch is ended";
    const std::vector<DrawnQuad> quads = OpaqueQuads();
    // The missing 'x' neither moves the pen nor separates its neighbours: W still receives the
    // kerning of the pair (V, W), which is why its left edge is expected at 44.
    ASSERT_EQ(3u, quads.size()) << "'x' is missing and draws nothing";

    // A at 10; V after A's advance of 10 less the pair (A, V) of 3, twice: 10 + 20 - 6 = 24,
    // drawn one scaled pixel to the left; W after V's 12 less the pair (V, W) of 2: 24 + 24 - 4.
    const float lefts[] = {10.0f, 24.0f - 2.0f, 44.0f};
    const float widths[] = {8.0f, 10.0f, 13.0f};
    const float heights[] = {9.0f, 9.0f, 9.0f};
    for (size_t i = 0; i < quads.size(); ++i)
    {
        // Vertical offsets and sizes follow the y scale: the top is 20 + 2 * 3 = 26 and the bottom
        // 26 + 9 * 3 = 53.
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(lefts[i], quads[i].left);
        EXPECT_FLOAT_EQ(lefts[i] + widths[i] * 2.0f, quads[i].right);
        EXPECT_FLOAT_EQ(20.0f + 2.0f * 3.0f, quads[i].top);
        EXPECT_FLOAT_EQ(quads[i].top + heights[i] * 3.0f, quads[i].bottom);
    }
    // Texture coordinates are the glyph rectangles over the 64 x 32 page.
    EXPECT_FLOAT_EQ(34.0f / 64.0f, quads[1].u0);
    EXPECT_FLOAT_EQ(0.0f, quads[1].v0);
    EXPECT_FLOAT_EQ(44.0f / 64.0f, quads[1].u1);
    EXPECT_FLOAT_EQ(9.0f / 32.0f, quads[1].v1);
    EXPECT_FLOAT_EQ(16.0f / 32.0f, quads[2].v0);
}

TEST_F(FontDrawTest, AlignsTextInABox)
{
    struct Case
    {
        // True centres the text in the box, false aligns it to the right edge.
        bool centre;
        float scale;
        float left;
    };
    // "AAAA" is 40 wide; the box is 100 wide from x = 10.
    const Case cases[] = {{true, 1.0f, 40.0f}, {false, 1.0f, 70.0f}, {true, 2.0f, 20.0f}, {false, 2.0f, 30.0f}};
    // Centring starts at 10 + (100 - 40) / 2 = 40 and right alignment at 10 + 100 - 40 = 70. At
    // scale 2 the text is 80 wide, which gives 20 and 30, so the width has to be scaled before it
    // is aligned. Each case gets its own frame, since the batch must hold just its four quads.
    for (const Case& c : cases)
    {
        g_GraphicsManager.BeginFrame();
        m_font.DrawStringScaled("AAAA", 10.0f, 0.0f, c.scale, c.scale, kWhite, 100, c.centre);
        const std::vector<DrawnQuad> quads = OpaqueQuads();
        ASSERT_EQ(4u, quads.size());
        EXPECT_FLOAT_EQ(c.left, quads[0].left) << c.centre << " " << c.scale;
        EXPECT_FLOAT_EQ(c.left + 30.0f * c.scale, quads[3].left);
        g_GraphicsManager.Present();
    }
}

TEST_F(FontDrawTest, OnlyAnAlphaOfExactlyOneDrawsOpaque)
{
    m_font.DrawString("AB", 0.0f, 0.0f, Color(1.0f, 1.0f, 1.0f, 1.0f), 0, false);
    EXPECT_EQ(2u, OpaqueQuads().size());
    EXPECT_EQ(0u, g_ImageManager.GetOrderedCount());

    // Even slightly translucent text leaves the opaque batch at its two earlier quads and goes to
    // an ordered batch, which carries the alpha through unchanged.
    m_font.DrawString("AB", 0.0f, 0.0f, Color(1.0f, 1.0f, 1.0f, 0.99f), 0, false);
    EXPECT_EQ(2u, OpaqueQuads().size());
    ASSERT_EQ(1u, g_ImageManager.GetOrderedCount());
    const std::vector<DrawnQuad> translucent = QuadsOf(*g_ImageManager.GetOrderedBatch(0));
    ASSERT_EQ(2u, translucent.size());
    EXPECT_FLOAT_EQ(0.99f, translucent[0].alpha);
}

TEST_F(FontDrawTest, EveryTextFormDrawsTheSameQuads)
{
    m_font.SetMissingCharacter(u'?');
    m_font.DrawString("\xE9x", 5.0f, 6.0f, kWhite, 0, false);
    m_font.DrawStringUTF8("\xC3\xA9x", 5.0f, 6.0f, kWhite, 0, false);
    m_font.DrawStringScaledUTF8("\xC3\xA9x", 5.0f, 6.0f, 1.0f, 1.0f, kWhite, 0, false);
    m_font.DrawStringUtf16(u"\u00E9x", 5.0f, 6.0f, kWhite, 0, false);
    m_font.DrawStringUtf16(u"\u00E9\uFFFF", 5.0f, 6.0f, 1.0f, 1.0f, kWhite, 0, false);
    const std::vector<DrawnQuad> quads = OpaqueQuads();
    ASSERT_EQ(10u, quads.size());
    // Five calls of two quads each: the first call's pair is the reference, and i % 2 matches
    // every later quad to its counterpart there.
    for (size_t i = 2; i < quads.size(); ++i)
    {
        EXPECT_FLOAT_EQ(quads[i % 2].left, quads[i].left) << i;
        EXPECT_FLOAT_EQ(quads[i % 2].u0, quads[i].u0) << i;
    }
    EXPECT_FLOAT_EQ(5.0f + 9.0f, quads[1].left) << "the stand-in '?' follows the 9-wide accented letter";
    EXPECT_FLOAT_EQ(16.0f / 64.0f, quads[1].u0);
}

TEST_F(FontDrawTest, AFontWhosePageFailedToLoadMeasuresButDrawsNothing)
{
    m_dir.WriteFile("font/nopage.fnt", FixtureFont("absent.png"));
    Font font;
    CapturedLog log;
    ASSERT_TRUE(font.Load((m_dir / "font/nopage.fnt").c_str()));
    EXPECT_TRUE(log.Contains("Failed to load image")) << log.Text();
    // Measuring needs only the glyph table, so the width is right even though the page image could
    // not be loaded.
    EXPECT_EQ(21, font.GetStringWidth("AB"));
    font.DrawString("AB", 0.0f, 0.0f, kWhite, 0, false);
    EXPECT_EQ(0u, g_ImageManager.GetDrawListSize());
    EXPECT_EQ(0u, g_ImageManager.GetOrderedCount());
}

// Real GL under a virtual X server: one kerned line of the bundled font drawn
// into an off-screen target must match the page texels composited by hand.
class FontGLTest : public GraphicsTest::OffscreenGLTest
{
protected:
    void SetUp() override
    {
        GraphicsTest::OffscreenGLTest::SetUp();
        // The base SetUp can skip the test, but returning from it does not stop this function, so
        // the skip has to be asked for here and again in TearDown.
        if (!IsSkipped())
            g_FileManager.Clear();
    }
    void TearDown() override
    {
        if (!IsSkipped())
            g_FileManager.Clear();
        GraphicsTest::OffscreenGLTest::TearDown();
    }
};

// Returns the position in the glyph table rather than the character, because kerning pairs name
// glyphs by that position. Gives -1 when the character is absent.
int FindGlyph(const FontFile& file, uint32_t character)
{
    for (size_t i = 0; i < file.GetGlyphs().size(); ++i)
    {
        if (file.GetGlyphs()[i].id == character)
            return static_cast<int>(i);
    }
    return -1;
}

// Takes glyph indices in drawing order. A pair that is not listed has no kerning, hence 0; a
// positive amount pulls the second glyph closer.
int KerningOf(const FontFile& file, int first, int second)
{
    for (const auto& pair : file.GetKerningPairs())
    {
        if (pair.first == static_cast<uint32_t>(first) && pair.second == static_cast<uint32_t>(second))
            return pair.amount;
    }
    return 0;
}

TEST_F(FontGLTest, AKernedLineLandsOnTheExpectedPixels)
{
    const std::string folder = BuildDir() + "/resources/fonts/";
    FontFile file;
    ZIRK::Filesys::File description;
    ASSERT_TRUE(description.OpenRead((folder + "dejavusans12.fnt").c_str()));
    ASSERT_TRUE(file.Read(description, "dejavusans12.fnt"));
    ImageDecoderTestSupport::LogCapture quiet;
    DecodedImage page;
    ZIRK::Filesys::File pageFile;
    ASSERT_TRUE(pageFile.OpenRead((folder + file.GetPageName(0)).c_str()));
    ASSERT_TRUE(PngDecoder::Decode(pageFile, "page", PremultiplyMode::Off, page));
    const int t = FindGlyph(file, 'T');
    const int o = FindGlyph(file, 'o');
    ASSERT_GE(t, 0);
    ASSERT_GE(o, 0);
    const int kerning = KerningOf(file, t, o);
    ASSERT_NE(0, kerning) << "the pair must be kerned for the test to mean anything";

    // What premultiplied white glyphs blended over a clear target give.
    std::vector<float> expected(kTargetSide * kTargetSide, 0.0f);
    const int penX = 6;
    const int penY = 20;
    // The second pen position is the first plus T's advance less the kerning, the rule the drawing
    // code has to reproduce.
    const int penXs[] = {penX, penX + file.GetGlyphs()[t].xAdvance - kerning};
    const int glyphs[] = {t, o};
    for (int i = 0; i < 2; ++i)
    {
        const auto& glyph = file.GetGlyphs()[glyphs[i]];
        for (int gy = 0; gy < glyph.height; ++gy)
        {
            for (int gx = 0; gx < glyph.width; ++gx)
            {
                const float s = page.GetTexel(glyph.x + gx, glyph.y + gy)[3] / 255.0f;
                float& d = expected[(penY + glyph.yOffset + gy) * kTargetSide + penXs[i] + glyph.xOffset + gx];
                // Source-over blending, needed because kerned rectangles may overlap: coverage 0.5
                // over 0.5 gives 0.5 + 0.5 * 0.5 = 0.75, where plain copying would lose the first
                // glyph's ink.
                d = s + d * (1.0f - s);
            }
        }
    }

    Font font;
    ASSERT_TRUE(font.Load((folder + "dejavusans12.fnt").c_str()));
    font.DrawString("To", static_cast<float>(penX), static_cast<float>(penY), kWhite, 0, false);
    // The text has to be presented before the target's pixels are read back.
    g_GraphicsManager.Present();

    std::vector<uint8_t> pixels(kTargetSide * kTargetSide * 4);
    ASSERT_TRUE(m_target->GetTexelRegion(0, 0, kTargetSide, kTargetSide, pixels.data()));
    int inked = 0;
    for (uint32_t y = 0; y < kTargetSide; ++y)
    {
        for (uint32_t x = 0; x < kTargetSide; ++x)
        {
            // For premultiplied white, red equals alpha, so one expected value serves both
            // channels. The tolerance of 2 out of 255 absorbs rounding in blending and storage.
            const int want = static_cast<int>(std::lround(expected[y * kTargetSide + x] * 255.0f));
            const uint8_t* got = &pixels[(y * kTargetSide + x) * 4];
            ASSERT_NEAR(want, got[3], 2) << "alpha at " << x << "," << y;
            ASSERT_NEAR(want, got[0], 2) << "red at " << x << "," << y;
            inked += want > 0 ? 1 : 0;
        }
    }
    // Two blank pictures would also match, so this makes sure that the expected one really holds
    // ink.
    EXPECT_GT(inked, 20);
}

} // namespace
