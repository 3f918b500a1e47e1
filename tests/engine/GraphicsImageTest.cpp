/*
 * Checks images made in memory: how their size is rounded up, how texels are filled, written and
 * read, how the attribute format sets the vertex layout, and how long the manager keeps an image.
 * Colours go in as floats and are stored as bytes with the fraction cut off, so expected values
 * are written as n / 255. The manager holds its own reference to each image created here, and the
 * lifetime tests count registrations while handles are copied and emptied. The last test draws
 * through the shape renderer, which must be initialised before use and released afterwards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "Graphics/ImageManager.h"
#include "Graphics/PC/PostEffectShaders.h"
#include "Graphics/ProceduralImageBase.h"
#include "Graphics/ShapeRenderer.h"
#include "GraphicsTestSupport.h"
#include "CapturedLog.h"

namespace {

using namespace ZIRK::Graphics;
using ZIRK::Math::Vector2;
using GraphicsImageTest = GraphicsTest::HeadlessGraphicsTest;

// The tolerance absorbs float rounding yet is far below one byte step, 1 / 255 or about 0.004, so
// a texel that is one level off still fails.
void ExpectColour(const Color& actual, const Color& expected)
{
    EXPECT_NEAR(actual.R, expected.R, 1e-6f);
    EXPECT_NEAR(actual.G, expected.G, 1e-6f);
    EXPECT_NEAR(actual.B, expected.B, 1e-6f);
    EXPECT_NEAR(actual.A, expected.A, 1e-6f);
}

TEST(GraphicsTextureSizeTest, SidesArePowersOfTwoOfAtLeastEight)
{
    // Covers zero, a side already a power of two (8 stays 8), one just above it (9 gives 16) and a
    // large exact power.
    const uint32_t cases[][2] = {{0, 8}, {1, 8}, {8, 8}, {9, 16}, {17, 32}, {540, 1024}, {16384, 16384}};
    for (const auto& c : cases)
        EXPECT_EQ(ImageBase::TextureSideFor(c[0]), c[1]) << c[0];
}

// The image itself is raised to 8 x 8 here, not just its texture, so a request for 1 x 1 reports a
// width of 8.
TEST_F(GraphicsImageTest, ProceduralImagesHaveAtLeastEightPixelsASide)
{
    ProceduralImageHandle tiny = g_ImageManager.CreateProceduralImage(1, 1, nullptr, GraphicsTest::kWhite);
    EXPECT_EQ(tiny->GetWidth(), 8u);
    EXPECT_EQ(tiny->GetHeight(), 8u);
    EXPECT_EQ(tiny->GetTextureWidth(), 8u);
    EXPECT_TRUE(tiny->IsProcedural());
    EXPECT_FALSE(tiny->IsLoaded());

    ProceduralImageHandle screen = g_ImageManager.CreateProceduralImage(960, 540, nullptr, GraphicsTest::kWhite);
    EXPECT_EQ(screen->GetTextureWidth(), 1024u);
    EXPECT_EQ(screen->GetTextureHeight(), 1024u);
    // 960 / 1024 = 0.9375 across, and 540 / 1024 = 0.52734375 down.
    EXPECT_FLOAT_EQ(screen->GetTexCoordScaleU(), 0.9375f);
    EXPECT_FLOAT_EQ(screen->GetTexCoordScaleV(), 0.52734375f);
}

TEST_F(GraphicsImageTest, ProceduralTexelsHoldTheColourUntilReloadMakesThemWhite)
{
    const Color red(1.0f, 0.0f, 0.0f, 0.5f);
    ProceduralImageHandle image = g_ImageManager.CreateProceduralImage(10, 10, nullptr, red);
    // No block of texels is held until the image is first used.
    EXPECT_EQ(image->GetMemoryTexels(), nullptr);
    EXPECT_TRUE(image->HasDeferredTexture());
    // The whole texture is filled, not only the image area.
    uint8_t last[4] = {};
    // A 10 x 10 image gets a 16 x 16 texture, so (15, 15) is its last texel and lies outside the
    // image. This first read is also what creates the block, so the null check has to come before
    // it.
    ASSERT_TRUE(image->GetTexelRegion(15, 15, 1, 1, last));
    // Alpha 0.5 * 255 = 127.5 is cut to 127.
    EXPECT_EQ(std::vector<uint8_t>(last, last + 4), (std::vector<uint8_t>{255, 0, 0, 127}));
    EXPECT_NE(image->GetMemoryTexels(), nullptr);
    ExpectColour(image->GetTexel(3, 4), Color(1.0f, 0.0f, 0.0f, 127 / 255.0f));

    // A procedural image has no file to read again, so reloading succeeds but loses the creation
    // colour.
    EXPECT_TRUE(image->Reload());
    ExpectColour(image->GetTexel(3, 4), GraphicsTest::kWhite);
}

TEST_F(GraphicsImageTest, ProceduralFillReachesEveryTexelOfTheTexture)
{
    // Uniform bytes (clear, white, grey) and mixed ones, over a texture wider than the image.
    const struct
    {
        Color colour;
        uint8_t bytes[4];
    } cases[] = {
        {Color(0.0f, 0.0f, 0.0f, 0.0f), {0, 0, 0, 0}},
        {Color(1.0f, 1.0f, 1.0f, 1.0f), {255, 255, 255, 255}},
        {Color(0.5f, 0.5f, 0.5f, 0.5f), {127, 127, 127, 127}},
        {Color(1.0f, 0.0f, 0.5f, 1.0f), {255, 0, 127, 255}},
        {Color(0.0f, 0.0f, 0.0f, 1.0f), {0, 0, 0, 255}},
    };
    for (const auto& c : cases)
    {
        ProceduralImageHandle image = g_ImageManager.CreateProceduralImage(20, 9, nullptr, c.colour);
        // 20 rounds up to 32 and 9 to 16. The buffer below is sized from these numbers, so a
        // mismatch must stop the test here.
        ASSERT_EQ(image->GetTextureWidth() * image->GetTextureHeight(), 32u * 16u);
        uint8_t texels[32 * 16 * 4] = {};
        ASSERT_TRUE(image->GetTexelRegion(0, 0, 32, 16, texels));
        int wrong = 0;
        // Mismatches are counted, so a bad fill gives one failure for the colour instead of up to
        // 512.
        for (uint32_t i = 0; i < 32 * 16; ++i)
            wrong += std::equal(c.bytes, c.bytes + 4, texels + i * 4) ? 0 : 1;
        EXPECT_EQ(wrong, 0) << int(c.bytes[0]) << " " << int(c.bytes[1]) << " " << int(c.bytes[2]) << " "
                            << int(c.bytes[3]);
    }
}

TEST_F(GraphicsImageTest, TexelRegionsReadRowsAtTheirOwnOffsets)
{
    ProceduralImageHandle image = g_ImageManager.CreateProceduralImage(10, 10, nullptr, GraphicsTest::kWhite);
    // The marked texels are opposite corners of the region read below, which starts at (3, 4) and
    // is 3 wide and 2 high. A wrong start, row length or row order would move at least one of
    // them.
    ASSERT_TRUE(image->SetTexel(3, 4, 1.0f, 0.0f, 0.0f, 1.0f));
    ASSERT_TRUE(image->SetTexel(5, 5, 0.0f, 0.0f, 1.0f, 0.0f));
    uint8_t region[3 * 2 * 4] = {};
    ASSERT_TRUE(image->GetTexelRegion(3, 4, 3, 2, region));
    // Rows are packed without gaps, 3 * 4 = 12 bytes each, although a texture row is 16 texels
    // long. Texel (5, 5) is therefore number 1 * 3 + 2 = 5 and starts at byte 20. Its blue stays
    // 255 beside an alpha of 0, so writing a texel does not premultiply.
    const std::vector<uint8_t> expected = {255, 0, 0, 255, 255, 255, 255, 255, 255, 255, 255, 255,
                                           255, 255, 255, 255, 255, 255, 255, 255, 0, 0, 255, 0};
    EXPECT_EQ(std::vector<uint8_t>(region, region + sizeof(region)), expected);
}

TEST_F(GraphicsImageTest, TexelsAreWrittenAndReadWithinTheImage)
{
    ProceduralImageHandle image = g_ImageManager.CreateProceduralImage(10, 10, nullptr, GraphicsTest::kWhite);
    EXPECT_TRUE(image->SetTexel(2, 3, 0.5f, 0.25f, 1.0f, 0.0f));
    // 0.5 * 255 = 127.5 gives 127 and 0.25 * 255 = 63.75 gives 63, so the values read back are
    // slightly below those written.
    ExpectColour(image->GetTexel(2, 3), Color(127 / 255.0f, 63 / 255.0f, 1.0f, 0.0f));
    // Coordinates 0 to 9 are inside the image. Reading at 10 is allowed and gives white.
    ExpectColour(image->GetTexel(10, 0), GraphicsTest::kWhite);
    ExpectColour(image->GetTexel(0, 10), GraphicsTest::kWhite);
    // The write limit tested is the texture's: it is 16 texels wide, so column 16 is the first one
    // outside.
    EXPECT_FALSE(image->SetTexel(16, 0, 0.0f, 0.0f, 0.0f, 0.0f));

    uint8_t region[2 * 2 * 4] = {};
    EXPECT_TRUE(image->GetTexelRegion(2, 2, 2, 2, region));
    EXPECT_EQ(region[2 * 4 + 0], 127); // (2, 3) is the first texel of the second row
    // Starting at 15 with a size of 2 would need texel 16, so the whole read is refused and not
    // clipped.
    EXPECT_FALSE(image->GetTexelRegion(15, 15, 2, 2, region)) << "a region reaching past the texture";
}

TEST_F(GraphicsImageTest, AttributeFormatSetsVertexSizeAndShaderKind)
{
    ProceduralImageHandle image = g_ImageManager.CreateProceduralImage(8, 8, nullptr, GraphicsTest::kWhite);
    // 36 bytes are nine floats. The colour format below has seven, 28 bytes, and the water format
    // 19, 76 bytes.
    EXPECT_EQ(image->GetVertexSize(), 36u);
    EXPECT_EQ(image->GetShaderKind(), ImageBase::SHADER_KIND_TEXTURED);

    image->SetAttributeFormat(ColourAttributes);
    EXPECT_EQ(image->GetVertexSize(), 28u);
    EXPECT_EQ(image->GetVertexFormatCount(), 2);
    EXPECT_EQ(image->GetShaderKind(), ImageBase::SHADER_KIND_COLOUR);

    image->SetAttributeFormat(WaterSurfaceAttributes);
    EXPECT_EQ(image->GetVertexSize(), 76u);
    EXPECT_EQ(image->GetVertexFormatCount(), 9);
    EXPECT_EQ(image->GetShaderKind(), ImageBase::SHADER_KIND_CURRENT);

    // A post-effect vertex keeps its extra attributes after the ones the submission writes.
    g_GraphicsManager.SetPixelSnap(false);
    float* vertex = image->RenderDest(Quad(1.0f, 1.0f, 5.0f, 5.0f), GraphicsTest::kWhite);
    ASSERT_NE(vertex, nullptr);
    // 76 / 4 = 19 floats, so index 19 is the x of the second vertex, the quad's right edge at 5.
    EXPECT_FLOAT_EQ(vertex[19], 5.0f) << "the next vertex starts 76 bytes on";
}

// Counts are compared with the starting value, so images registered earlier do not matter.
// Assigning an empty handle gives up a reference, and the entry goes away with the last outside
// holder.
TEST_F(GraphicsImageTest, RegistryDropsAnImageOnceOnlyItHoldsIt)
{
    const size_t before = g_ImageManager.GetRegisteredCount();
    ProceduralImageHandle image = g_ImageManager.CreateProceduralImage(8, 8, "Temporary", GraphicsTest::kWhite);
    EXPECT_EQ(g_ImageManager.GetRegisteredCount(), before + 1);
    EXPECT_STREQ(image->GetPath(), "Temporary");

    ProceduralImageHandle second = image;
    image = ProceduralImageHandle();
    EXPECT_EQ(g_ImageManager.GetRegisteredCount(), before + 1) << "another holder keeps it";
    second = ProceduralImageHandle();
    EXPECT_EQ(g_ImageManager.GetRegisteredCount(), before);
}

TEST_F(GraphicsImageTest, ShutdownReportsImagesStillHeld)
{
    CapturedLog log;
    ProceduralImageHandle held = g_ImageManager.CreateProceduralImage(8, 8, "Held", GraphicsTest::kWhite);
    ProceduralImageHandle twice = held;
    g_ImageManager.Shutdown();
    // The two references are the handles held here; the manager's own is not part of the number.
    EXPECT_TRUE(log.Contains("Image 'Held' still has 2 references!\n"));
    EXPECT_TRUE(log.Contains("One or more images still have references!\n"));
    EXPECT_EQ(held->GetWidth(), 8u) << "the holders keep the image";
    held = ProceduralImageHandle();
    twice = ProceduralImageHandle();
}

// The outcome matches that of a broken PNG: an empty handle and a log line naming the path.
TEST_F(GraphicsImageTest, UnknownImageKindsAreRefused)
{
    CapturedLog log;
    ImageHandle image = g_ImageManager.LoadImage("gfx/picture.bmp");
    EXPECT_EQ(image.Get(), nullptr);
    EXPECT_TRUE(log.Contains("Failed to load image gfx/picture.bmp\n"));
}

TEST_F(GraphicsImageTest, ShapeRendererDrawsThroughItsWhiteImage)
{
    ASSERT_TRUE(g_ShapeRenderer.Init());
    ProceduralImageBase* image = g_ShapeRenderer.GetImage();
    EXPECT_STREQ(image->GetPath(), "Shape Renderer");
    EXPECT_EQ(image->GetShaderKind(), ImageBase::SHADER_KIND_COLOUR);
    constexpr int kFloats = 7; // position and colour

    const Color clear(1.0f, 1.0f, 1.0f, 0.0f);
    // With alpha 0 at both ends nothing would be visible, so no vertices are handed out and the
    // result is null.
    EXPECT_EQ(g_ShapeRenderer.RenderLine(Vector2(0.0f, 10.0f), Vector2(10.0f, 10.0f), clear, clear, 2.0f), nullptr);
    const float* line = g_ShapeRenderer.RenderLine(Vector2(0.0f, 10.0f), Vector2(10.0f, 10.0f),
                                                   GraphicsTest::kWhite, GraphicsTest::kWhite, 2.0f);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(g_GraphicsManager.GetDefaultShaderType(), Manager_GL::SHADER_COLOUR);
    // Half the width of 2 goes to each side of y = 10, and both edges sit 0.5 higher: 10 - 1 - 0.5
    // = 8.5 and 10 + 1 - 0.5 = 10.5. Vertices run top-left, top-right, bottom-left, so the
    // bottom-left y is float 2 * 7 + 1 = 15.
    EXPECT_FLOAT_EQ(line[1], 8.5f);                // top-left y
    EXPECT_FLOAT_EQ(line[2 * kFloats + 1], 10.5f); // bottom-left y
    EXPECT_FLOAT_EQ(line[1 * kFloats + 0], 10.0f); // top-right x
    g_ShapeRenderer.Release();
}

} // namespace
