/*
 * Checks that RGBA texels kept in a ParkedTexels come back byte for byte, first through plain
 * buffers and then through a render target that gives up its texture. A copy is started with
 * Begin, filled from the top by AddRows and can be read with Inflate once its last row is in. The
 * GL tests draw a target, read it back, hand its texels to the image's own Park and let a later
 * read or draw make the texture again. Reading therefore changes state: it ends the parked state
 * but keeps the copy, which is what lets Repark work afterwards.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "Graphics/ParkedTexels.h"
#include "Graphics/ProceduralImageBase.h"
#include "Graphics/RenderTargetStack.h"
#include "GraphicsTestSupport.h"

#include <epoxy/gl.h>

namespace {

using namespace ZIRK::Graphics;

// Bytes that repeat in runs, as a picture's do, with every value present somewhere.
std::vector<uint8_t> Picture(uint32_t width, uint32_t height)
{
    // The cast comes first so that the product is worked out in size_t and not in 32 bits.
    std::vector<uint8_t> texels(static_cast<size_t>(width) * height * 4);
    // Twelve bytes share one base, so three texels in a row are equal: bytes 0 to 11 read 0, 1, 2,
    // 3 three times over, and byte 12 starts the next run at 37.
    for (size_t i = 0; i < texels.size(); ++i)
        texels[i] = static_cast<uint8_t>((i / 12) * 37 + (i % 4));
    return texels;
}

// Feeds the picture in from the top, band rows at a time. It returns a value, so it can only use
// EXPECT; callers that depend on a whole copy check IsComplete or the result of Inflate
// themselves.
ParkedTexels Park(const std::vector<uint8_t>& texels, uint32_t width, uint32_t height, uint32_t band)
{
    ParkedTexels parked;
    EXPECT_TRUE(parked.Begin(width, height));
    for (uint32_t row = 0; row < height; row += band)
    {
        // The last band may be short: 23 rows in bands of 7 go in as 7, 7, 7 and 2. Without the
        // limit the copy would be given rows past its height.
        const uint32_t rows = std::min(band, height - row);
        EXPECT_TRUE(parked.AddRows(texels.data() + static_cast<size_t>(row) * width * 4, rows));
    }
    return parked;
}

TEST(ParkedTexelsTest, APictureGoesInByBandsAndComesBackWholeAtAnyStride)
{
    constexpr uint32_t kWidth = 37;
    constexpr uint32_t kHeight = 23;
    const std::vector<uint8_t> picture = Picture(kWidth, kHeight);
    // One row at a time, bands that leave a short rest (2 rows after 7s, 1 row after 22) and the
    // whole picture at once.
    for (uint32_t band : {1u, 7u, 22u, kHeight})
    {
        ParkedTexels parked = Park(picture, kWidth, kHeight, band);
        ASSERT_TRUE(parked.IsComplete()) << "bands of " << band;
        EXPECT_LT(parked.GetStoredBytes(), picture.size());
        // Rows land at their stride; the bytes between them stay as they were.
        constexpr size_t kStride = kWidth * 4 + 12;
        std::vector<uint8_t> out(kStride * kHeight, 0xAB);
        ASSERT_TRUE(parked.Inflate(out.data(), kStride));
        for (uint32_t y = 0; y < kHeight; ++y)
        {
            const uint8_t* row = out.data() + y * kStride;
            ASSERT_TRUE(std::equal(row, row + kWidth * 4, picture.begin() + y * kWidth * 4)) << "row " << y;
            // Only the first of the 12 gap bytes is looked at; a row written too long would change
            // it first.
            EXPECT_EQ(row[kWidth * 4], 0xAB);
        }
    }
}

TEST(ParkedTexelsTest, RowsPastTheLastAnEmptySizeAndUnfinishedCopiesAreRefused)
{
    const std::vector<uint8_t> picture = Picture(8, 4);
    std::vector<uint8_t> out(picture.size());
    ParkedTexels parked;
    EXPECT_FALSE(parked.Begin(0, 4));
    EXPECT_FALSE(parked.Begin(8, 0));

    ASSERT_TRUE(parked.Begin(8, 4));
    ASSERT_TRUE(parked.AddRows(picture.data(), 3));
    EXPECT_FALSE(parked.IsComplete());
    EXPECT_FALSE(parked.Inflate(out.data(), 8 * 4)) << "three rows of four";
    // Three rows are in, so two more would make five of four. The refusal also drops the three
    // good rows, and a new Begin is needed after it.
    EXPECT_FALSE(parked.AddRows(picture.data(), 2)) << "one row past the last";
    EXPECT_FALSE(parked.IsStarted()) << "a broken copy is forgotten";

    ParkedTexels whole = Park(picture, 8, 4, 4);
    // A row of 8 texels takes 32 bytes, so at a stride of 31 each row would overwrite the end of
    // the one before.
    EXPECT_FALSE(whole.Inflate(out.data(), 8 * 4 - 1)) << "a stride shorter than a row";
    ParkedTexels moved = std::move(whole);
    ASSERT_TRUE(moved.Inflate(out.data(), 8 * 4));
    EXPECT_EQ(out, picture);
}

class GraphicsParkedTexelsGLTest : public GraphicsTest::GLGraphicsTest
{
protected:
    static constexpr uint32_t kWidth = 40;
    static constexpr uint32_t kHeight = 20;

    // A target of 40 x 20 in a 64 x 32 texture with a red and a half-clear green quad drawn in.
    ProceduralImageHandle DrawnTarget()
    {
        ProceduralImageHandle target = g_ImageManager.CreateProceduralImage(kWidth, kHeight, "Kept", GraphicsTest::kWhite);
        ProceduralImageHandle white = g_ImageManager.CreateProceduralImage(8, 8, nullptr, GraphicsTest::kWhite);
        PushRenderTarget();
        g_GraphicsManager.SetRenderTarget(target.Get(), false);
        g_GraphicsManager.BeginFrame();
        g_GraphicsManager.SetBlendMode(BlendMode::MODE_OPAQUE);
        white->RenderDest(Quad(0.0f, 0.0f, 20.0f, 10.0f), Color(1.0f, 0.0f, 0.0f, 1.0f));
        g_GraphicsManager.SetBlendMode(BlendMode::MODE_ALPHA);
        // Overlaps the red quad from (10, 5) to (20, 10), so the picture holds plain red, a mix of
        // both and areas touched by one quad or none.
        white->RenderDest(Quad(10.0f, 5.0f, 40.0f, 20.0f), Color(0.0f, 1.0f, 0.0f, 0.5f));
        g_GraphicsManager.Present();
        PopRenderTarget();
        return target;
    }

    // The region may be larger than the image, up to its texture: the tests read 64 x 32 from a 40
    // x 20 target.
    static std::vector<uint8_t> Read(ImageBase& image, uint32_t width, uint32_t height)
    {
        std::vector<uint8_t> texels(static_cast<size_t>(width) * height * 4);
        EXPECT_TRUE(image.GetTexelRegion(0, 0, width, height, texels.data()));
        return texels;
    }
};

TEST_F(GraphicsParkedTexelsGLTest, AParkedTargetLetsItsTextureGoAndComesBackWithItsPictureAndSampling)
{
    ProceduralImageHandle target = DrawnTarget();
    target->SetFilter(1, 1);
    const std::vector<uint8_t> drawn = Read(*target, kWidth, kHeight);
    // What the clear left beyond the image's area comes back too.
    const std::vector<uint8_t> wholeTexture = Read(*target, 64, 32);

    // The inner Park is the helper above, which builds the copy in bands of 6, 6, 6 and 2 rows;
    // the outer one is the image's, which takes it over.
    ASSERT_TRUE(target->Park(Park(drawn, kWidth, kHeight, 6)));
    EXPECT_TRUE(target->IsParked());
    EXPECT_FALSE(target->Repark()) << "parked already";

    EXPECT_EQ(Read(*target, 64, 32), wholeTexture);
    EXPECT_FALSE(target->IsParked()) << "the read made the texture again";
    EXPECT_TRUE(target->HasParkedCopy());
    EXPECT_EQ(target->GetMinFilter(), 1);
    GLint filter = 0;
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(static_cast<ImagePlatformBase*>(target.Get())->GetTextureId()));
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &filter);
    // The bind above went straight to GL, so the manager's record of bound textures no longer
    // holds and has to be dropped before it draws again.
    g_GraphicsManager.ForgetBoundTextures();
    EXPECT_EQ(filter, GL_LINEAR);

    // Drawn from while parked: the quad shows the kept picture.
    ASSERT_TRUE(target->Repark());
    ProceduralImageHandle screen = g_ImageManager.CreateProceduralImage(kWidth, kHeight, "Screen", GraphicsTest::kWhite);
    PushRenderTarget();
    g_GraphicsManager.SetRenderTarget(screen.Get(), false);
    g_GraphicsManager.BeginFrame();
    g_GraphicsManager.SetBlendMode(BlendMode::MODE_OPAQUE);
    target->SetFilter(0, 0);
    // The quad is as large as the picture, 40 x 20 on 40 x 20, so each texel lands on one pixel
    // and the result can be compared byte for byte.
    target->RenderDest(Quad(0.0f, 0.0f, static_cast<float>(kWidth), static_cast<float>(kHeight)), GraphicsTest::kWhite);
    g_GraphicsManager.Present();
    PopRenderTarget();
    EXPECT_EQ(Read(*screen, kWidth, kHeight), drawn);
}

TEST_F(GraphicsParkedTexelsGLTest, ACopyOfAnotherSizeIsRefusedAndAForgottenOneLeavesAWhiteTarget)
{
    ProceduralImageHandle target = DrawnTarget();
    const std::vector<uint8_t> drawn = Read(*target, kWidth, kHeight);
    // One row short, 19 against 20, is enough for a refusal, and the target must then keep both
    // its texture and its picture.
    EXPECT_FALSE(target->Park(Park(Picture(kWidth, kHeight - 1), kWidth, kHeight - 1, 4)));
    EXPECT_FALSE(target->IsParked());
    EXPECT_EQ(Read(*target, kWidth, kHeight), drawn) << "a refused copy changes nothing";

    ASSERT_TRUE(target->Park(Park(drawn, kWidth, kHeight, kHeight)));
    target->ForgetParkedTexels();
    EXPECT_FALSE(target->IsParked());
    EXPECT_FALSE(target->HasParkedCopy());
    EXPECT_FALSE(target->Repark());
    // With the copy gone there is nothing to restore, so the next read finds white, 255 in all
    // four channels, and not the drawn quads.
    const std::vector<uint8_t> white(static_cast<size_t>(kWidth) * kHeight * 4, 255);
    EXPECT_EQ(Read(*target, kWidth, kHeight), white);
}

} // namespace
