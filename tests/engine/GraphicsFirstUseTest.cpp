/*
 * Checks that an 8-bit direct colour PNG is only measured when it is loaded and that its texels
 * are made at the first use that needs them. The fixture writes small pictures to a temporary
 * folder, loads them and looks at the pending flag before and after a use. The result is compared
 * with an image made at once from the same texels. Other tests cover settings made while waiting,
 * files that change or break between load and first draw, kinds of PNG that do not wait, and a
 * missing GL context. The last one reads PNG headers alone, without images or GL.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "CapturedLog.h"
#include "Filesys/BufferedStream.h"
#include "Graphics/DisplayValues.h"
#include "Graphics/PngDecoder.h"
#include "Graphics/PC/ImagePlatformBase.h"
#include "GraphicsTestSupport.h"
#include "ImageDecoderTestSupport.h"
#include "TempDir.h"

namespace {

using namespace ZIRK::Graphics;
using ImageDecoderTestSupport::PngDescription;
using ImageDecoderTestSupport::WritePng;

// A 4 x 3 RGBA picture, every texel different, one of them half seen through.
PngDescription FirstUsePicture(uint8_t shift)
{
    // The shift makes a second, different picture of the same size. Values wrap at 256: texel 5 is
    // 100, 175, 185 with shift 0, and 190, 175, 19 with shift 90, as 185 + 90 = 275 and 275 & 255
    // = 19.
    PngDescription png;
    png.width = 4;
    png.height = 3;
    for (uint32_t i = 0; i < png.width * png.height; ++i)
    {
        png.pixels.push_back(static_cast<uint8_t>(i * 20 + shift));
        png.pixels.push_back(static_cast<uint8_t>(250 - i * 15));
        png.pixels.push_back(static_cast<uint8_t>((i * 37 + shift) & 255));
        png.pixels.push_back(i == 5 ? 128 : 255);
    }
    return png;
}

// The same picture as raw texels, which are decoded when they are handed over.
std::vector<uint8_t> FirstUseRaw(const PngDescription& png)
{
    // Width and height come first, two bytes each with the low byte first, then the RGBA texels: a
    // 4 x 3 picture gives 4, 0, 3, 0 and 48 bytes. The high bytes are fixed at 0, so sides over
    // 255 do not fit.
    std::vector<uint8_t> raw = {static_cast<uint8_t>(png.width), 0, static_cast<uint8_t>(png.height), 0};
    raw.insert(raw.end(), png.pixels.begin(), png.pixels.end());
    return raw;
}

// Reading the flags is no use of the texels, so this can be asked at any point without ending the
// wait.
bool WaitsForFirstUse(const ImageBase& image)
{
    return (image.GetFlags() & ImageBase::FLAG_PIXELS_PENDING) != 0;
}

const ImagePlatformBase& FirstUsePlatform(const ImageHandle& image)
{
    return static_cast<const ImagePlatformBase&>(*image);
}

class GraphicsFirstUseTest : public GraphicsTest::OffscreenGLTest
{
protected:
    ImageHandle Load(const std::string& name, const PngDescription& png)
    {
        WriteFile(name, png);
        return g_ImageManager.LoadImage((m_dir / name).c_str());
    }
    void WriteFile(const std::string& name, const PngDescription& png)
    {
        const std::vector<uint8_t> bytes = WritePng(png);
        m_dir.WriteFile(name, std::string(bytes.begin(), bytes.end()));
    }
    // The target's pixels in a 16 x 16 square at x, 0.
    std::vector<std::array<uint8_t, 4>> Square(uint32_t left)
    {
        // Read back one pixel at a time, 256 reads in row order, so two squares at different x can
        // be compared as whole vectors.
        std::vector<std::array<uint8_t, 4>> pixels;
        for (uint32_t y = 0; y < 16; ++y)
        {
            for (uint32_t x = left; x < left + 16; ++x)
            {
                std::array<uint8_t, 4> pixel = {};
                EXPECT_TRUE(m_target->GetTexelRegion(x, y, 1, 1, pixel.data()));
                pixels.push_back(pixel);
            }
        }
        return pixels;
    }
    // Texels of the image's area as the GL holds them.
    static std::vector<uint8_t> AreaTexels(ImageBase& image)
    {
        // Reading texels is itself a first use: called on a waiting image, this makes it decode.
        // Check the pending flag before calling it, not after.
        std::vector<uint8_t> texels(static_cast<size_t>(image.GetWidth()) * image.GetHeight() * 4);
        EXPECT_TRUE(image.GetTexelRegion(0, 0, image.GetWidth(), image.GetHeight(), texels.data()));
        return texels;
    }

    TempDir m_dir;
};

TEST_F(GraphicsFirstUseTest, APngIsMeasuredAtLoadAndDecodedAtItsFirstDrawDrawingAsAnImageMadeAtOnce)
{
    const PngDescription old = FirstUsePicture(0);
    ImageHandle image = Load("late.png", old);
    ASSERT_TRUE(image);
    EXPECT_TRUE(WaitsForFirstUse(*image));
    EXPECT_FALSE(FirstUsePlatform(image).IsInAtlas()) << "no place taken before the first use";
    EXPECT_EQ(image->GetWidth(), 4u);
    EXPECT_EQ(image->GetHeight(), 3u);
    EXPECT_EQ(image->GetTextureWidth(), 8u);
    EXPECT_EQ(image->GetTextureHeight(), 8u);
    // The 4 wide picture sits in an 8 wide texture, so the scale is 4 / 8 = 0.5. Like the sizes
    // above, it is known from the header alone.
    EXPECT_FLOAT_EQ(image->GetTexCoordScaleU(), 0.5f);

    // The file changes after the load: what is drawn is what the file holds at the first draw.
    const PngDescription now = FirstUsePicture(90);
    WriteFile("late.png", now);
    const std::vector<uint8_t> raw = FirstUseRaw(now);
    // Made from the second picture's texels, not the first's. If the load had kept the old file's
    // content, the two squares below would differ.
    ImageHandle atOnce = g_ImageManager.CreateImageRGBA(raw.data(), static_cast<uint32_t>(raw.size()));
    ASSERT_TRUE(atOnce);
    // Four pixels to a texel each way. Both images are drawn at the same size, 32 pixels apart, so
    // their 16 x 16 squares must agree, including the four rows below the picture.
    image->RenderDest(Quad(0.0f, 0.0f, 16.0f, 12.0f), GraphicsTest::kWhite);
    EXPECT_FALSE(WaitsForFirstUse(*image));
    EXPECT_TRUE(FirstUsePlatform(image).IsInAtlas());
    atOnce->RenderDest(Quad(32.0f, 0.0f, 48.0f, 12.0f), GraphicsTest::kWhite);
    g_GraphicsManager.Present();

    const auto drawn = Square(0);
    EXPECT_EQ(drawn, Square(32));
    // Two blank squares would also be equal, so the first texel must have left something behind.
    EXPECT_NE(drawn[0][3], 0) << "something was drawn";
    EXPECT_EQ(AreaTexels(*image), AreaTexels(*atOnce));
}

TEST_F(GraphicsFirstUseTest, EveryFirstUseMakesTheTexelsAndOnlyThen)
{
    const PngDescription png = FirstUsePicture(7);
    const std::vector<uint8_t> raw = FirstUseRaw(png);
    ImageHandle reference = g_ImageManager.CreateImageRGBA(raw.data(), static_cast<uint32_t>(raw.size()));
    ASSERT_TRUE(reference);
    const std::vector<uint8_t> expected = AreaTexels(*reference);
    // Each entry is one way to need the texels. The loop checks that the image still waits just
    // before the call and no longer waits right after it.
    const struct
    {
        const char* use;
        std::function<void(ImageHandle&)> first;
    } cases[] = {
        {"drawn", [](ImageHandle& image) { image->RenderAt(ZIRK::Math::Vector2(0.0f, 0.0f), GraphicsTest::kWhite); }},
        {"bound", [](ImageHandle& image) { EXPECT_GT(FirstUsePlatform(image).GetTextureId(), 0); }},
        {"read", [](ImageHandle& image) { image->GetTexel(1, 1); }},
        {"written", [](ImageHandle& image) { EXPECT_TRUE(image->SetTexel(3, 2, 1.0f, 1.0f, 1.0f, 1.0f)); }},
        {"drawn into",
         [this](ImageHandle& image) {
             // Binding the image as a target is the use. The fixture's own target is bound again
             // at once, so the following cases and the final Present do not draw into this image.
             g_GraphicsManager.SetRenderTarget(image.Get(), false);
             g_GraphicsManager.SetRenderTarget(m_target.Get(), false);
         }},
    };
    int loaded = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.use);
        // A file of its own for each case, use0.png to use4.png, so that no case starts with an
        // image an earlier one has already used.
        const std::string name = "use" + std::to_string(loaded++) + ".png";
        ImageHandle image = Load(name, png);
        ASSERT_TRUE(image);
        // Queries of the size and of what it is need no texels.
        EXPECT_EQ(image->GetWidth(), 4u);
        EXPECT_EQ(image->GetPixelFormat(), ImageBase::PIXEL_RGBA);
        EXPECT_FALSE(image->IsPaletted());
        EXPECT_TRUE(WaitsForFirstUse(*image));
        c.first(image);
        EXPECT_FALSE(WaitsForFirstUse(*image));
        // The last texel is the one written.
        const std::vector<uint8_t> texels = AreaTexels(*image);
        // The last four bytes are left out in every case, not just in the one that writes texel
        // 3,2, so 44 of the 48 bytes are compared.
        EXPECT_EQ(std::vector<uint8_t>(texels.begin(), texels.end() - 4),
                  std::vector<uint8_t>(expected.begin(), expected.end() - 4));
    }
    g_GraphicsManager.Present();
}

TEST_F(GraphicsFirstUseTest, FilterAndWrapSetBeforeTheFirstUseHoldAfterIt)
{
    const PngDescription png = FirstUsePicture(3);
    ImageHandle nearest = Load("nearest.png", png);
    ImageHandle linear = Load("linear.png", png);
    ImageHandle repeated = Load("repeated.png", png);
    ImageHandle backAgain = Load("back.png", png);
    ASSERT_TRUE(nearest && linear && repeated && backAgain);
    linear->SetFilter(1, 1);
    repeated->SetWrap(0, 0);
    backAgain->SetFilter(1, 1);
    // Set to linear and back while still waiting. The final filter equals that of the untouched
    // image, yet the detour has to count, as the atlas check below shows.
    backAgain->SetFilter(0, 0);
    // Goes over pointers, as a list of handles would hold copies of them.
    for (ImageHandle* image : {&nearest, &linear, &repeated, &backAgain})
    {
        EXPECT_TRUE(WaitsForFirstUse(**image)) << "setting how it is sampled is no use of its texels";
        (*image)->RenderAt(ZIRK::Math::Vector2(0.0f, 0.0f), GraphicsTest::kWhite);
    }
    g_GraphicsManager.Present();
    EXPECT_TRUE(FirstUsePlatform(nearest).IsInAtlas());
    EXPECT_FALSE(FirstUsePlatform(linear).IsInAtlas());
    EXPECT_EQ(linear->GetMinFilter(), 1);
    EXPECT_FALSE(FirstUsePlatform(repeated).IsInAtlas());
    EXPECT_EQ(repeated->GetWrapS(), 0);
    EXPECT_FALSE(FirstUsePlatform(backAgain).IsInAtlas()) << "a page once left stays left, as for a made image";
    // Where the texels live, in the atlas or in a texture of their own, must not change what is
    // read back.
    EXPECT_EQ(AreaTexels(*linear), AreaTexels(*nearest));
    EXPECT_EQ(AreaTexels(*repeated), AreaTexels(*nearest));
}

TEST_F(GraphicsFirstUseTest, AFileThatFailsAtItsFirstDrawIsLoggedOnceAndShowsNothing)
{
    // Each change is applied after the load succeeded. The first two leave nothing that can be
    // decoded in full, while the third is a sound file whose size no longer fits what was
    // measured.
    const struct
    {
        const char* change;
        const char* logged;
        std::function<void(const std::string&)> apply;
    } cases[] = {
        {"removed", "Failed to load image ", [this](const std::string& name) { std::remove((m_dir / name).c_str()); }},
        {"cut short", "Failed to load image ",
         [this](const std::string& name) {
             const std::string bytes = m_dir.ReadFile(name);
             m_dir.WriteFile(name, bytes.substr(0, bytes.size() - 20));
         }},
        {"resized", "changed since it was loaded", [this](const std::string& name) {
             // Narrowed to 2 x 3 texels, so 24 of the 48 bytes remain. The file decodes, but its
             // width of 2 contradicts the 4 taken from the header at load.
             PngDescription larger = FirstUsePicture(0);
             larger.width = 2;
             larger.pixels.resize(2 * 3 * 4);
             WriteFile(name, larger);
         }},
    };
    int made = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.change);
        const std::string name = "broken" + std::to_string(made++) + ".png";
        ImageHandle image = Load(name, FirstUsePicture(0));
        ASSERT_TRUE(image) << "a file whose header reads loads";
        c.apply(name);
        // Starts after the load and the change, so it holds only what the two draws and Present
        // log.
        CapturedLog log;
        image->RenderDest(Quad(0.0f, 0.0f, 16.0f, 16.0f), GraphicsTest::kWhite);
        // The second draw is what tests the logging: a failed image must remember its failure and
        // not try, and complain, again.
        image->RenderDest(Quad(0.0f, 0.0f, 16.0f, 16.0f), GraphicsTest::kWhite);
        g_GraphicsManager.Present();
        const std::string text = log.Text();
        const size_t first = text.find(c.logged);
        ASSERT_NE(first, std::string::npos) << text;
        EXPECT_NE(text.find(image->GetPath()), std::string::npos) << "names the file: " << text;
        // The first and the last place of the text are the same only if it occurs once.
        EXPECT_EQ(first, text.rfind(c.logged)) << "said once: " << text;
        for (const auto& pixel : Square(0))
            ASSERT_EQ(pixel[3], 0) << "nothing is drawn";
        // Reading a texel after the failure gives a transparent one, and the image stays usable as
        // an object.
        EXPECT_EQ(image->GetTexel(1, 1).A, 0.0f);
    }
}

TEST_F(GraphicsFirstUseTest, OtherKindsOfPngAreDecodedAtLoadAsBefore)
{
    PngDescription paletted;
    paletted.width = 2;
    paletted.colourType = PNG_COLOR_TYPE_PALETTE;
    paletted.palette = {{250, 128, 0}, {0, 64, 192}};
    paletted.pixels = {1, 0};
    ImageHandle indexed = Load("indexed.png", paletted);
    ASSERT_TRUE(indexed);
    EXPECT_FALSE(WaitsForFirstUse(*indexed));

    PngDescription deep = FirstUsePicture(0);
    deep.bitDepth = 16;
    // Two bytes a sample at depth 16, so the 48 bytes become 96. The added ones are zero, which
    // does not matter, as the picture is refused for its depth.
    deep.pixels.resize(deep.pixels.size() * 2);
    CapturedLog log;
    EXPECT_FALSE(Load("deep.png", deep)) << "refused at load, as before";
    EXPECT_TRUE(log.Contains("component depth is not 8-bit")) << log.Text();
    EXPECT_TRUE(log.Contains("Failed to load image")) << log.Text();

    // A reload measures the file again and waits for the next use.
    ImageHandle image = Load("again.png", FirstUsePicture(5));
    ASSERT_TRUE(image);
    // This read ends the first wait. Reload then starts a new one, and the read at the end decodes
    // the unchanged file a second time.
    const std::vector<uint8_t> before = AreaTexels(*image);
    ASSERT_TRUE(image->Reload());
    EXPECT_TRUE(WaitsForFirstUse(*image));
    EXPECT_EQ(AreaTexels(*image), before);
}

TEST_F(GraphicsFirstUseTest, AContextGoneBeforeTheFirstUseLeavesTheTexelsInMemory)
{
    const PngDescription png = FirstUsePicture(11);
    const std::vector<uint8_t> raw = FirstUseRaw(png);
    ImageHandle reference = g_ImageManager.CreateImageRGBA(raw.data(), static_cast<uint32_t>(raw.size()));
    ImageHandle image = Load("orphan.png", png);
    ASSERT_TRUE(reference && image);
    // Read while the context still counts as present, as the reference's texels are held by the
    // GL.
    const std::vector<uint8_t> expected = AreaTexels(*reference);
    // A global switch, so the results are kept in locals and the switch is put back before they
    // are checked. The image's decode happens inside AreaTexels while it is off, and its texels
    // must then stay in memory.
    HasGLContext = false;
    const std::vector<uint8_t> texels = AreaTexels(*image);
    const bool inMemory = FirstUsePlatform(image).GetMemoryTexels() != nullptr;
    HasGLContext = true;
    EXPECT_TRUE(inMemory);
    EXPECT_EQ(texels, expected);
}

TEST(PngHeaderTest, TheHeaderTellsSizeAndTheTexelsADecodeGives)
{
    const struct
    {
        int colourType;
        int bitDepth;
        uint32_t channels;
    } cases[] = {
        {PNG_COLOR_TYPE_RGBA, 8, 4},   {PNG_COLOR_TYPE_RGB, 8, 3},   {PNG_COLOR_TYPE_PALETTE, 8, 0},
        {PNG_COLOR_TYPE_RGBA, 16, 0},  {PNG_COLOR_TYPE_GRAY, 8, 0},  {PNG_COLOR_TYPE_GRAY_ALPHA, 8, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "colour type " << c.colourType << ", depth " << c.bitDepth);
        PngDescription png;
        png.width = 300;
        // Integer division: 70000 / 300 gives 233, the height expected below. The width of 300
        // needs two bytes in the header, so a reader that took only the lowest byte would return
        // 44.
        png.height = 70000 / 300;
        png.colourType = c.colourType;
        png.bitDepth = c.bitDepth;
        const int samples = c.colourType == PNG_COLOR_TYPE_RGBA ? 4 : c.colourType == PNG_COLOR_TYPE_RGB ? 3
                            : c.colourType == PNG_COLOR_TYPE_GRAY_ALPHA                                 ? 2
                                                                                                         : 1;
        // Samples a pixel times bytes a sample: RGBA at depth 16 takes 300 * 233 * 4 * 2 = 559200
        // bytes, at depth 8 half of that. The texels are all zero, as only the header is read.
        png.pixels.assign(static_cast<size_t>(png.width) * png.height * samples * (c.bitDepth / 8), 0);
        if (c.colourType == PNG_COLOR_TYPE_PALETTE)
            png.palette = {{1, 2, 3}};
        ZIRK::Filesys::BufferedStream stream;
        ImageDecoderTestSupport::FillStream(stream, WritePng(png));
        PngDecoder::Header header;
        ASSERT_TRUE(PngDecoder::ReadHeader(stream, header));
        EXPECT_EQ(header.Width, 300u);
        EXPECT_EQ(header.Height, 233u);
        // Zero channels marks a kind that is not decoded straight to RGB or RGBA texels. The
        // header still reads and gives the size, so ReadHeader returning true does not mean the
        // image can wait.
        EXPECT_EQ(header.DirectChannels, c.channels);
    }
    ZIRK::Filesys::BufferedStream text;
    // Forty bytes are more than the 33 that a PNG's signature and header chunk take, so this is
    // refused for its content and not for being short.
    ImageDecoderTestSupport::FillStream(text, std::vector<uint8_t>(40, 'x'));
    PngDecoder::Header header;
    EXPECT_FALSE(PngDecoder::ReadHeader(text, header));
    ZIRK::Filesys::BufferedStream cut;
    std::vector<uint8_t> bytes = WritePng(FirstUsePicture(0));
    // Twenty bytes end right after the width: 8 of signature, 8 of chunk length and type, 4 of
    // width. The signature is right, but the height is missing.
    bytes.resize(20);
    ImageDecoderTestSupport::FillStream(cut, bytes);
    EXPECT_FALSE(PngDecoder::ReadHeader(cut, header)) << "the header chunk cut short";
}

} // namespace
