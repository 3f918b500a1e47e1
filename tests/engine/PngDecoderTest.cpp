/*
 * Encodes small PNG files with WritePng, decodes them through DecodePngBytes and compares the
 * texels, palette, sizes and log output with the source description. Valid images are checked over
 * the whole texture, including the zeroed area outside the picture. Broken or unsupported files
 * are made by changing a description before encoding or by damaging the encoded bytes, and must
 * leave the image empty. The refusal tests create a LogCapture before decoding, since the messages
 * are part of what they check.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Filesys/BufferedStream.h"
#include "Graphics/DecodedImage.h"
#include "Graphics/PngDecoder.h"
#include "ImageDecoderTestSupport.h"

namespace {

using ZIRK::Filesys::BufferedStream;
using ZIRK::Graphics::DecodedImage;
using ZIRK::Graphics::PngDecoder;
using ZIRK::Graphics::PremultiplyMode;
using namespace ImageDecoderTestSupport;

// The name is used in log messages and may be null, which the last test relies on.
bool DecodePngBytes(const std::vector<uint8_t>& bytes, DecodedImage& out, PremultiplyMode mode = PremultiplyMode::Off,
                 const char* name = "test.png")
{
    BufferedStream stream;
    FillStream(stream, bytes);
    return PngDecoder::Decode(stream, name, mode, out);
}

// The factor 37 is odd, so the values repeat only after 256 bytes and shifted or swapped bytes
// show up. Seed 1 gives 11, 48, 85 and so on.
std::vector<uint8_t> Pattern(uint32_t count, uint32_t seed)
{
    std::vector<uint8_t> bytes(count);
    for (uint32_t i = 0; i < count; ++i)
        bytes[i] = static_cast<uint8_t>((i * 37 + seed * 11) & 0xFF);
    return bytes;
}

// Every image byte matches the source and every byte outside the image is zero.
void ExpectTexels(const DecodedImage& image, const std::vector<uint8_t>& pixels)
{
    // Source rows are packed without gaps, while texture rows start GetRowStride() bytes apart, so
    // the two are indexed separately.
    const uint32_t rowBytes = image.GetWidth() * image.GetChannels();
    for (uint32_t y = 0; y < image.GetTextureHeight(); ++y)
    {
        const uint8_t* row = image.GetTexels() + y * image.GetRowStride();
        for (uint32_t i = 0; i < image.GetRowStride(); ++i)
        {
            const bool inside = y < image.GetHeight() && i < rowBytes;
            // The source is read only for bytes inside the image, since pixels has no entries for
            // the rest. A failed ASSERT leaves this helper but not the test that called it.
            ASSERT_EQ(row[i], inside ? pixels[y * rowBytes + i] : 0) << "row " << y << " byte " << i;
        }
    }
}

TEST(PngDecoderTest, DecodesRgbAndRgbaIntoPowerOfTwoTextures)
{
    struct Case
    {
        int colourType;
        uint32_t width, height, channels, textureWidth, textureHeight;
        DecodedImage::PixelFormat format;
        bool interlaced;
    };
    // Sides grow to the next power of two and to at least 8: 1 becomes 8, 9 becomes 16, 17 becomes
    // 32, and 16384 stays as it is. The interlaced case must give the same row order as the
    // others.
    const Case cases[] = {
        {PNG_COLOR_TYPE_RGBA, 1, 1, 4, 8, 8, DecodedImage::FORMAT_RGBA, false},
        {PNG_COLOR_TYPE_RGB, 9, 17, 3, 16, 32, DecodedImage::FORMAT_RGB, false},
        {PNG_COLOR_TYPE_RGBA, 13, 6, 4, 16, 8, DecodedImage::FORMAT_RGBA, true},
        {PNG_COLOR_TYPE_RGB, 16384, 1, 3, 16384, 8, DecodedImage::FORMAT_RGB, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " interlaced " << c.interlaced);
        PngDescription description;
        description.width = c.width;
        description.height = c.height;
        description.colourType = c.colourType;
        description.interlaced = c.interlaced;
        description.pixels = Pattern(c.width * c.height * c.channels, c.width);
        // Opaque alpha so the premultiplied decode must keep every byte.
        if (c.channels == 4)
            for (size_t i = 3; i < description.pixels.size(); i += 4)
                description.pixels[i] = 255;

        DecodedImage image;
        ASSERT_TRUE(DecodePngBytes(WritePng(description), image, PremultiplyMode::Linear));
        EXPECT_EQ(image.GetWidth(), c.width);
        EXPECT_EQ(image.GetHeight(), c.height);
        EXPECT_EQ(image.GetTextureWidth(), c.textureWidth);
        EXPECT_EQ(image.GetTextureHeight(), c.textureHeight);
        EXPECT_EQ(image.GetChannels(), c.channels);
        EXPECT_EQ(image.GetPixelFormat(), c.format);
        EXPECT_EQ(image.GetPalette(), nullptr);
        ExpectTexels(image, description.pixels);
    }
}

TEST(PngDecoderTest, PremultipliesRgbaOnlyWhenAsked)
{
    PngDescription description;
    description.width = 3;
    description.pixels = {200, 100, 50, 128, 90, 80, 70, 0, 10, 20, 30, 255};

    DecodedImage image;
    ASSERT_TRUE(DecodePngBytes(WritePng(description), image, PremultiplyMode::Linear));
    // Half alpha turns 200 into 200 * 128 / 255, about 100; zero alpha clears the colours; full
    // alpha keeps them.
    const std::vector<uint8_t> premultiplied = {100, 50, 25, 128, 0, 0, 0, 0, 10, 20, 30, 255};
    EXPECT_EQ(std::vector<uint8_t>(image.GetTexels(), image.GetTexels() + 12), premultiplied);

    // The same DecodedImage is used again, so the second decode has to replace the first result
    // completely.
    ASSERT_TRUE(DecodePngBytes(WritePng(description), image, PremultiplyMode::Off));
    EXPECT_EQ(std::vector<uint8_t>(image.GetTexels(), image.GetTexels() + 12), description.pixels);
}

TEST(PngDecoderTest, PalettedImageKeepsIndicesAndBuildsAbgrPalette)
{
    PngDescription description;
    description.width = 4;
    description.height = 2;
    description.colourType = PNG_COLOR_TYPE_PALETTE;
    description.palette = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {10, 20, 30}};
    // Each byte is a palette index, and the texture must hold these indices and not the colours
    // they refer to.
    description.pixels = {0, 1, 2, 3, 3, 2, 1, 0};

    DecodedImage image;
    ASSERT_TRUE(DecodePngBytes(WritePng(description), image, PremultiplyMode::Linear));
    EXPECT_EQ(image.GetPixelFormat(), DecodedImage::FORMAT_PALETTED);
    EXPECT_EQ(image.GetChannels(), 1u);
    ExpectTexels(image, description.pixels);

    const uint8_t* palette = image.GetPalette();
    ASSERT_NE(palette, nullptr);
    // Entries are stored as alpha, blue, green, red. The colour {10, 20, 30} therefore becomes
    // 255, 30, 20, 10, with full alpha since the file gives none.
    const uint8_t expected[4][4] = {{255, 0, 0, 255}, {255, 0, 255, 0}, {255, 255, 0, 0}, {255, 30, 20, 10}};
    for (int entry = 0; entry < 4; ++entry)
        EXPECT_EQ(std::memcmp(palette + entry * 4, expected[entry], 4), 0) << "entry " << entry;
    // The table has room for 256 entries of 4 bytes. The four in use fill bytes 0 to 15, and the
    // rest must be zero, alpha included.
    for (uint32_t i = 16; i < 1024; ++i)
        ASSERT_EQ(palette[i], 0) << "byte " << i;
}

TEST(PngDecoderTest, FileGammaIsCorrectedToTheScreenAndNeutralGammaChangesNothing)
{
    PngDescription description;
    description.width = 3;
    description.colourType = PNG_COLOR_TYPE_RGB;
    description.pixels = {0, 0, 0, 128, 128, 128, 255, 255, 255};

    // This gamma cancels out against a 2.2 screen, since 1 / 2.2 * 2.2 = 1, so the bytes must come
    // through unchanged.
    description.gamma = 1.0 / 2.2;
    DecodedImage neutral;
    ASSERT_TRUE(DecodePngBytes(WritePng(description), neutral));
    ExpectTexels(neutral, description.pixels);

    // A linear file shown on a 2.2 screen: mid grey brightens to about 255 x 0.502^(1/2.2).
    description.gamma = 1.0;
    DecodedImage linear;
    ASSERT_TRUE(DecodePngBytes(WritePng(description), linear));
    // Black and white are fixed points of a power curve, so they must match exactly; only the
    // middle value gets a tolerance, for rounding.
    EXPECT_EQ(linear.GetTexel(0, 0)[0], 0);
    EXPECT_NEAR(linear.GetTexel(1, 0)[0], 186, 2);
    EXPECT_EQ(linear.GetTexel(2, 0)[0], 255);
}

TEST(PngDecoderTest, RefusesWhatItCannotUse)
{
    PngDescription rgb;
    rgb.width = 4;
    rgb.height = 4;
    rgb.colourType = PNG_COLOR_TYPE_RGB;
    rgb.pixels = Pattern(4 * 4 * 3, 1);
    // A valid 4 x 4 image that the damaged variants below are cut or altered from. If encoding
    // failed, those variants would have no bytes to work on, so the test stops at once.
    const std::vector<uint8_t> good = WritePng(rgb);
    ASSERT_FALSE(good.empty());

    PngDescription deep = rgb;
    deep.bitDepth = 16;
    // Three components of two bytes each make 6 bytes per pixel.
    deep.pixels = Pattern(4 * 4 * 6, 2);
    PngDescription gray = rgb;
    gray.colourType = PNG_COLOR_TYPE_GRAY;
    gray.pixels = Pattern(4 * 4, 3);
    PngDescription grayAlpha = rgb;
    grayAlpha.colourType = PNG_COLOR_TYPE_GRAY_ALPHA;
    grayAlpha.pixels = Pattern(4 * 4 * 2, 4);
    PngDescription smallPalette = rgb;
    smallPalette.colourType = PNG_COLOR_TYPE_PALETTE;
    smallPalette.bitDepth = 4;
    smallPalette.palette = {{1, 2, 3}, {4, 5, 6}};
    // Two 4-bit indices share a byte, so a row of 4 pixels takes 2 bytes and the image 8.
    smallPalette.pixels = std::vector<uint8_t>(4 * 2, 0x01);
    PngDescription wide = rgb;
    wide.width = 16385;
    wide.height = 1;
    wide.pixels = std::vector<uint8_t>(16385 * 3, 7);

    std::vector<uint8_t> badCrc = good;
    // The 8-byte signature, 4 bytes of length, 4 of type and 13 of header data come first, so the
    // checksum starts at byte 29.
    badCrc[29] ^= 0xFF; // inside the header chunk's checksum
    std::vector<uint8_t> notPng = good;
    // Breaks the signature itself. Such a file is refused without a log message, unlike one that
    // starts as a PNG and fails later.
    notPng[1] = 'Q';

    const std::string depthMessage =
        "Failed to load Png image file \"test.png\" because the component depth is not 8-bit.\n";
    struct Case
    {
        const char* label;
        std::vector<uint8_t> bytes;
        std::vector<std::string> messages;
    };
    // The end chunk is 12 bytes long: length, type and checksum with no data. Cutting 12 bytes
    // removes just that chunk, while cutting 20 also takes the checksum before it and the last
    // bytes of pixel data.
    const Case cases[] = {
        {"no signature", notPng, {}},
        {"only the signature", std::vector<uint8_t>(good.begin(), good.begin() + 8), {"Error loading png: test.png"}},
        {"cut inside the pixel data", std::vector<uint8_t>(good.begin(), good.end() - 20), {"Error loading png: test.png"}},
        {"no end chunk", std::vector<uint8_t>(good.begin(), good.end() - 12), {"Error loading png: test.png"}},
        {"damaged header checksum", badCrc, {"Error loading png: test.png"}},
        {"16-bit components", WritePng(deep), {depthMessage, "Error loading png: test.png"}},
        {"4-bit palette", WritePng(smallPalette), {depthMessage, "Error loading png: test.png"}},
        {"gray", WritePng(gray),
         {"Failed to load Png image file \"test.png\" because it has a unsupported number of channels (1)\n"}},
        {"gray with alpha", WritePng(grayAlpha),
         {"Failed to load Png image file \"test.png\" because it has a unsupported number of channels (2)\n"}},
        {"16385 wide", WritePng(wide), {"Attempted to load image larger than max supported texture size: test.png.\n"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        // An encoding that failed would give an empty file, which would be refused too and let the
        // case pass for the wrong reason.
        ASSERT_GT(c.bytes.size(), 0u);
        LogCapture log;
        DecodedImage image;
        EXPECT_FALSE(DecodePngBytes(c.bytes, image));
        EXPECT_EQ(image.GetTexels(), nullptr);
        EXPECT_EQ(image.GetPixelFormat(), DecodedImage::FORMAT_UNKNOWN);
        const std::string text = log.Contents();
        // Each search starts behind the previous match, so the messages have to appear in the
        // listed order. A missing one leaves the position alone, and the later ones are still
        // looked for.
        size_t from = 0;
        for (const std::string& message : c.messages)
        {
            const size_t at = text.find(message, from);
            EXPECT_NE(at, std::string::npos) << "missing \"" << message << "\" in: " << text;
            from = at == std::string::npos ? from : at + message.size();
        }
        if (c.messages.empty())
        {
            // A case without messages requires a completely empty log, not just the absence of a
            // certain text.
            EXPECT_EQ(text, "");
        }
    }
}

TEST(PngDecoderTest, UnnamedImageIsCalledUnknown)
{
    PngDescription gray;
    // A grey image is refused with a message that quotes the image name, which makes the
    // substitute for a null name visible in the log.
    gray.colourType = PNG_COLOR_TYPE_GRAY;
    gray.pixels = {9};
    LogCapture log;
    DecodedImage image;
    EXPECT_FALSE(DecodePngBytes(WritePng(gray), image, PremultiplyMode::Off, nullptr));
    EXPECT_NE(log.Contents().find("\"unknown\""), std::string::npos) << log.Contents();
}

} // namespace
