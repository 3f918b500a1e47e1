/*
 * Feeds hand-built blobs to the RGBA decoder, from a stream and from memory, and checks the
 * resulting texture or the refusal. A blob is a four-byte size header followed by four bytes per
 * texel. The first test follows good texels into a larger texture, with and without
 * premultiplying; the second pairs each broken blob with the message it must log.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Filesys/BufferedStream.h"
#include "Graphics/DecodedImage.h"
#include "Graphics/RgbaDecoder.h"
#include "ImageDecoderTestSupport.h"

namespace {

using ZIRK::Filesys::BufferedStream;
using ZIRK::Graphics::DecodedImage;
using ZIRK::Graphics::PremultiplyMode;
using ZIRK::Graphics::RgbaDecoder;
using namespace ImageDecoderTestSupport;

// Width and height are stored as 16-bit values, low byte first, so 16385 becomes 01 40 in hex. The
// texels are not compared with the claimed size, which lets the refusal test build blobs that hold
// too little.
std::vector<uint8_t> Blob(uint32_t width, uint32_t height, const std::vector<uint8_t>& texels)
{
    std::vector<uint8_t> bytes(4 + texels.size());
    bytes[0] = static_cast<uint8_t>(width & 0xFF);
    bytes[1] = static_cast<uint8_t>(width >> 8);
    bytes[2] = static_cast<uint8_t>(height & 0xFF);
    bytes[3] = static_cast<uint8_t>(height >> 8);
    std::copy(texels.begin(), texels.end(), bytes.begin() + 4);
    return bytes;
}

TEST(RgbaDecoderTest, CopiesRowsIntoTheTextureAndPremultiplies)
{
    const std::vector<uint8_t> texels = {
        200, 100, 50, 128, 1, 2, 3, 255, 9, 9, 9, 0, //
        10, 20, 30, 255, 40, 50, 60, 255, 70, 80, 90, 255,
    };
    BufferedStream stream;
    FillStream(stream, Blob(3, 2, texels));
    DecodedImage image;
    ASSERT_TRUE(RgbaDecoder::Decode(stream, PremultiplyMode::Linear, image));
    EXPECT_EQ(image.GetWidth(), 3u);
    EXPECT_EQ(image.GetHeight(), 2u);
    EXPECT_EQ(image.GetTextureWidth(), 8u);
    EXPECT_EQ(image.GetTextureHeight(), 8u);
    EXPECT_EQ(image.GetPixelFormat(), DecodedImage::FORMAT_RGBA);

    // Colours are scaled by alpha / 255: 200 * 128 / 255 is about 100. Alpha 255 leaves a texel
    // alone, and alpha 0 clears the 9s.
    const std::vector<uint8_t> firstRow = {100, 50, 25, 128, 1, 2, 3, 255, 0, 0, 0, 0};
    // The texel just past the image's row serves as the end pointer, so the range is 3 texels, or
    // 12 bytes.
    EXPECT_EQ(std::vector<uint8_t>(image.GetTexel(0, 0), image.GetTexel(3, 0)), firstRow);
    EXPECT_EQ(std::vector<uint8_t>(image.GetTexel(0, 1), image.GetTexel(3, 1)),
              std::vector<uint8_t>(texels.begin() + 12, texels.end()));
    // Visits the padding only: columns 3 to 7 beside the two image rows, then whole rows below. It
    // must be transparent.
    for (uint32_t y = 0; y < 8; ++y)
        for (uint32_t x = y < 2 ? 3 : 0; x < 8; ++x)
            ASSERT_EQ(image.GetTexel(x, y)[3], 0) << x << "," << y;

    // The size is 4 header bytes plus 3 * 2 * 4 texel bytes. With premultiplying off, even the
    // texel with alpha 0 keeps its colour.
    ASSERT_TRUE(RgbaDecoder::DecodeFromMemory(Blob(3, 2, texels).data(), 4 + 24, PremultiplyMode::Off, image));
    EXPECT_EQ(std::vector<uint8_t>(image.GetTexel(0, 0), image.GetTexel(3, 0)),
              std::vector<uint8_t>(texels.begin(), texels.begin() + 12));
}

TEST(RgbaDecoderTest, RefusesBlobsThatDoNotHoldTheirImage)
{
    const std::string tooLarge = "Attempted to load image larger than max supported texture size.\n";
    struct Case
    {
        const char* label;
        std::vector<uint8_t> bytes;
        std::string message;
    };
    // The 2x2 blob is a single byte short of its 16. The 16384x16384 blob has the largest
    // permitted sides, so it fails for missing texels, while the 16385 cases carry all their
    // texels and can only fail on size.
    const Case cases[] = {
        {"empty", {}, "Image loaded from memory is shorter than its header.\n"},
        {"three bytes", {2, 0, 2}, "Image loaded from memory is shorter than its header.\n"},
        {"one texel short", Blob(2, 2, std::vector<uint8_t>(15, 1)),
         "Image loaded from memory holds 15 bytes of texels where 2x2 needs 16.\n"},
        {"largest claim, no texels", Blob(16384, 16384, {}),
         "Image loaded from memory holds 0 bytes of texels where 16384x16384 needs 1073741824.\n"},
        {"16385 wide", Blob(16385, 1, std::vector<uint8_t>(16385 * 4, 1)), tooLarge},
        {"16385 high", Blob(1, 16385, std::vector<uint8_t>(16385 * 4, 1)), tooLarge},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        // Created anew for each case, so a message from an earlier case cannot satisfy this one.
        LogCapture log;
        BufferedStream stream;
        FillStream(stream, c.bytes);
        DecodedImage image;
        EXPECT_FALSE(RgbaDecoder::Decode(stream, PremultiplyMode::Linear, image));
        EXPECT_EQ(image.GetTexels(), nullptr);
        EXPECT_NE(log.Contents().find(c.message), std::string::npos) << log.Contents();
    }
}

} // namespace
