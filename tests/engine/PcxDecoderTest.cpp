/*
 * Builds PCX files in memory and checks the texels, sizes, log messages and refusals the decoder
 * gives for them. Header turns a PcxDescription into 128 bytes, EncodeRuns packs pixel data unless
 * a test writes the runs by hand, Concat joins the two, and DecodeBytes passes the result to
 * PcxDecoder through a stream. The file data is planar, with one line per plane for each image
 * row, while decoded texels are interleaved, so the tests work out expected values by converting
 * between the layouts. Where messages matter, a LogCapture is created before the decode.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Filesys/BufferedStream.h"
#include "Graphics/DecodedImage.h"
#include "Graphics/PcxDecoder.h"
#include "ImageDecoderTestSupport.h"

namespace {

using ZIRK::Filesys::BufferedStream;
using ZIRK::Graphics::DecodedImage;
using ZIRK::Graphics::PcxDecoder;
using ZIRK::Graphics::PremultiplyMode;
using namespace ImageDecoderTestSupport;

// The header fields that the tests vary. The edges are inclusive, so the width is xmax - xmin + 1
// and the defaults describe a single pixel of three planes, each with a line of one byte.
struct PcxDescription
{
    uint32_t xmin = 0, ymin = 0, xmax = 0, ymax = 0;
    uint32_t planes = 3;
    uint32_t bytesPerLine = 1;
    uint8_t premultiplied = 0;
};

// Stores the low byte first, so 16383 (0x3FFF) becomes FF 3F. Bits above the sixteenth are lost,
// and at + 1 must lie inside the vector.
void Put16(std::vector<uint8_t>& bytes, size_t at, uint32_t value)
{
    bytes[at] = static_cast<uint8_t>(value & 0xFF);
    bytes[at + 1] = static_cast<uint8_t>(value >> 8);
}

std::vector<uint8_t> Header(const PcxDescription& d)
{
    // Bytes that are not set below stay zero, which lets a test compare the whole header with what
    // the decoder hands back.
    std::vector<uint8_t> header(128, 0);
    header[0] = 10;
    header[1] = 5;
    header[2] = 1;
    header[3] = 8;
    Put16(header, 4, d.xmin);
    Put16(header, 6, d.ymin);
    Put16(header, 8, d.xmax);
    Put16(header, 10, d.ymax);
    header[64] = d.premultiplied;
    header[65] = static_cast<uint8_t>(d.planes);
    Put16(header, 66, d.bytesPerLine);
    return header;
}

// Greedy run-length coding: runs of up to 63 equal bytes; a single byte below
// 192 stands for itself.
std::vector<uint8_t> EncodeRuns(const std::vector<uint8_t>& plain)
{
    std::vector<uint8_t> coded;
    for (size_t i = 0; i < plain.size();)
    {
        // The count shares its byte with the two top bits that mark a run, which leaves six bits
        // and a limit of 63. Runs are sought across the flat data, so they may span plane lines
        // and rows.
        size_t run = 1;
        while (i + run < plain.size() && plain[i + run] == plain[i] && run < 63)
            ++run;
        // A lone byte of 192 or more would be read as a run marker, so it is written as a run of
        // one: 200 becomes C1 C8. A lone 100 stays one byte.
        if (run == 1 && plain[i] < 192)
            coded.push_back(plain[i]);
        else
        {
            coded.push_back(static_cast<uint8_t>(192 | run));
            coded.push_back(plain[i]);
        }
        // The run is at least 1, so the loop moves forward on each pass and ends.
        i += run;
    }
    return coded;
}

// The head is taken by value, so the caller's vector keeps its contents and can be reused for
// further cases.
std::vector<uint8_t> Concat(std::vector<uint8_t> head, const std::vector<uint8_t>& tail)
{
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

// The fixed name "test.pcx" is what the expected log messages quote. A caller that passes header
// must give it room for 128 bytes.
bool DecodeBytes(const std::vector<uint8_t>& bytes, DecodedImage& out, PremultiplyMode mode = PremultiplyMode::Off,
                 uint8_t* header = nullptr)
{
    BufferedStream stream;
    FillStream(stream, bytes);
    return PcxDecoder::Decode(stream, "test.pcx", mode, out, header);
}

TEST(PcxDecoderTest, RunsCrossPlaneLinesAndCodeHighValues)
{
    // A 2 x 1 image of three planes: lines R0 R1, G0 G1, B0 B1.
    PcxDescription d;
    // Both edges are inclusive, so xmax = 1 with xmin = 0 gives two columns, and one row comes
    // from the defaults.
    d.xmax = 1;
    d.bytesPerLine = 2;
    const std::vector<uint8_t> runs = {
        0xC0, 99,  // an empty run
        0xC3, 7,   // R0 R1 G0: the run goes on into the green line
        8,         // G1, a literal
        0xC2, 200, // B0 B1: values from 192 up only come in runs
    };
    DecodedImage image;
    ASSERT_TRUE(DecodeBytes(Concat(Header(d), runs), image));
    EXPECT_EQ(image.GetPixelFormat(), DecodedImage::FORMAT_RGB);
    EXPECT_EQ(image.GetChannels(), 3u);
    // Nine bytes cover three texels: (7, 7, 200) and (7, 8, 200) from the image, then one texel to
    // the right of it that must be zero.
    const std::vector<uint8_t> firstRow(image.GetTexels(), image.GetTexels() + 9);
    EXPECT_EQ(firstRow, (std::vector<uint8_t>{7, 7, 200, 7, 8, 200, 0, 0, 0}));
}

TEST(PcxDecoderTest, DecodesPlanesIntoTexelsWithLinePadding)
{
    struct Case
    {
        uint32_t xmin, width, height, planes, bytesPerLine, textureWidth, textureHeight;
    };
    // Texture sides are the image sides raised to a power of two, with 8 as the smallest: 5
    // becomes 8, 9 becomes 16, 17 becomes 32 and 1 becomes 8. The last case is as wide as a
    // texture may be.
    const Case cases[] = {
        {10, 5, 3, 3, 6, 8, 8},        // odd width, one padding byte a line
        {0, 9, 17, 4, 10, 16, 32},
        {0, 16384, 1, 3, 16384, 16384, 8},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << "x" << c.planes);
        PcxDescription d;
        d.xmin = c.xmin;
        // A non-zero xmin shows that only the difference of the edges counts: 10 to 14 gives a
        // width of 5, and the texels still start at x = 0.
        d.xmax = c.xmin + c.width - 1;
        d.ymin = 4;
        d.ymax = 4 + c.height - 1;
        d.planes = c.planes;
        d.bytesPerLine = c.bytesPerLine;
        d.premultiplied = 1; // keep the bytes as written
        std::vector<uint8_t> plain(c.height * c.planes * c.bytesPerLine);
        // The value changes after three bytes, giving 250, 250, 250, 7, 7, 7, and so on, modulo
        // 256. With lines of 10 or 16384 bytes, these groups straddle line ends.
        for (size_t i = 0; i < plain.size(); ++i)
            plain[i] = static_cast<uint8_t>((i / 3) * 13 + 250); // short runs and values over 192

        DecodedImage image;
        uint8_t header[128] = {};
        ASSERT_TRUE(DecodeBytes(Concat(Header(d), EncodeRuns(plain)), image, PremultiplyMode::Linear, header));
        // The optional header buffer receives the 128 bytes exactly as they stood in the file.
        EXPECT_EQ(std::memcmp(header, Header(d).data(), 128), 0);
        EXPECT_EQ(image.GetWidth(), c.width);
        EXPECT_EQ(image.GetHeight(), c.height);
        EXPECT_EQ(image.GetTextureWidth(), c.textureWidth);
        EXPECT_EQ(image.GetTextureHeight(), c.textureHeight);
        EXPECT_EQ(image.GetPixelFormat(), c.planes == 3 ? DecodedImage::FORMAT_RGB : DecodedImage::FORMAT_RGBA);
        // Each plane line lands in its channel from x = 0; the rest stays zero.
        for (uint32_t y = 0; y < image.GetTextureHeight(); ++y)
        {
            for (uint32_t x = 0; x < image.GetTextureWidth(); ++x)
            {
                for (uint32_t p = 0; p < c.planes; ++p)
                {
                    // The limit is bytesPerLine and not the width, because padding bytes are
                    // copied too. In the first case column 5 holds the padding byte, and columns 6
                    // and 7 are zero.
                    const bool written = y < c.height && x < c.bytesPerLine;
                    // Lines follow each other by plane within a row. In the first case y = 1, p =
                    // 2, x = 3 reads plain[(1 * 3 + 2) * 6 + 3], which is byte 33.
                    const uint8_t expected = written ? plain[(y * c.planes + p) * c.bytesPerLine + x] : 0;
                    ASSERT_EQ(image.GetTexel(x, y)[p], expected) << x << "," << y << " plane " << p;
                }
            }
        }
    }
}

TEST(PcxDecoderTest, PremultipliesUnlessTheFileSaysItAlreadyIs)
{
    struct Case
    {
        uint8_t premultipliedByte;
        PremultiplyMode mode;
        std::vector<uint8_t> expected;
        bool warns;
    };
    const std::vector<uint8_t> written = {200, 100, 50, 128};
    // Each colour is scaled by alpha / 255: 200 * 128 / 255 is about 100.4 and gives 100. Alpha
    // itself is unchanged.
    const std::vector<uint8_t> multiplied = {100, 50, 25, 128};
    // Multiplication happens only if the mode asks for it and the file's byte is 0. A file marked
    // 1 with the mode off still decodes with its bytes unchanged, but a warning is logged.
    const Case cases[] = {
        {0, PremultiplyMode::Linear, multiplied, false},
        {1, PremultiplyMode::Linear, written, false},
        {0, PremultiplyMode::Off, written, false},
        {1, PremultiplyMode::Off, written, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "byte " << int(c.premultipliedByte) << " mode " << int(c.mode));
        PcxDescription d;
        d.planes = 4;
        d.premultiplied = c.premultipliedByte;
        LogCapture log;
        DecodedImage image;
        // One pixel: the planes R, G, B, A each one line of one byte.
        ASSERT_TRUE(DecodeBytes(Concat(Header(d), EncodeRuns(written)), image, c.mode));
        EXPECT_EQ(std::vector<uint8_t>(image.GetTexels(), image.GetTexels() + 4), c.expected);
        const bool warned = log.Contents().find("Pcx image \"test.pcx\" has premultiplied alpha but premultipled "
                                                "alpha is not turned on\n") != std::string::npos;
        EXPECT_EQ(warned, c.warns) << log.Contents();
    }
}

TEST(PcxDecoderTest, RefusesBrokenFiles)
{
    // A valid base of 5 x 3 pixels with one padding byte a line. Its 3 rows of 3 planes of 6 bytes
    // make 54 bytes of pixel data.
    PcxDescription good;
    good.xmax = 4;
    good.ymax = 2;
    good.bytesPerLine = 6;
    std::vector<uint8_t> plain(3 * 3 * 6);
    for (size_t i = 0; i < plain.size(); ++i)
        plain[i] = static_cast<uint8_t>(i * 3);
    // Neighbouring values differ and the largest is 53 * 3 = 159, so the coded form is 54
    // literals. Cutting two bytes from its end leaves the image two bytes short.
    const std::vector<uint8_t> goodData = EncodeRuns(plain);

    // Changes a fresh copy of the good description, so a case differs from a decodable file only
    // in the field it sets.
    auto with = [&](auto change) {
        PcxDescription d = good;
        change(d);
        return Concat(Header(d), goodData);
    };
    const std::string shortData = "Pcx image \"test.pcx\" ends before its pixel data is complete.\n";
    const std::string edges = "Pcx image \"test.pcx\" has its right or bottom edge before its left or top edge.\n";
    const std::string tooLarge = "Attempted to load image larger than max supported texture size: test.pcx.\n";
    struct Case
    {
        const char* label;
        std::vector<uint8_t> bytes;
        std::string message;
    };
    // The limits are tested just past their edge: an inclusive xmax of 16384 means 16385 columns,
    // and lines may be neither shorter than the 5 columns nor longer than the 8 of the texture.
    // The huge image is within the size limit, so it must fail for its data: it needs 16384 *
    // 16384 * 3 bytes and gets 54.
    const Case cases[] = {
        {"empty file", {}, "Pcx image \"test.pcx\" is shorter than its 128-byte header.\n"},
        {"127 bytes", std::vector<uint8_t>(127, 0), "Pcx image \"test.pcx\" is shorter than its 128-byte header.\n"},
        {"xmax below xmin", with([](PcxDescription& d) { d.xmin = 5; }), edges},
        {"ymax below ymin", with([](PcxDescription& d) { d.ymin = 9; }), edges},
        {"16385 wide", with([](PcxDescription& d) { d.xmax = 16384; }), tooLarge},
        {"16385 high", with([](PcxDescription& d) { d.ymax = 16384; }), tooLarge},
        {"one plane", with([](PcxDescription& d) { d.planes = 1; }),
         "Failed to load Pcx image file \"test.pcx\" because it has a unsupported number of channels (1)\n"},
        {"no planes", with([](PcxDescription& d) { d.planes = 0; }),
         "Failed to load Pcx image file \"test.pcx\" because it has a unsupported number of channels (0)\n"},
        {"lines wider than the texture", with([](PcxDescription& d) { d.bytesPerLine = 9; }),
         "Pcx image \"test.pcx\" has lines of 9 bytes for an image 5 wide.\n"},
        {"lines narrower than the image", with([](PcxDescription& d) { d.bytesPerLine = 4; }),
         "Pcx image \"test.pcx\" has lines of 4 bytes for an image 5 wide.\n"},
        {"header only", Header(good), shortData},
        {"runs end early", Concat(Header(good), std::vector<uint8_t>(goodData.begin(), goodData.end() - 2)), shortData},
        {"literals end early", Concat(Header(good), std::vector<uint8_t>(20, 1)), shortData},
        {"run without its value", Concat(Header(good), std::vector<uint8_t>{0xC5, 1, 0xD0}), shortData},
        {"huge image with little data", with([](PcxDescription& d) {
             d.xmax = 16383;
             d.ymax = 16383;
             d.bytesPerLine = 16384;
         }),
         shortData},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        LogCapture log;
        DecodedImage image;
        EXPECT_FALSE(DecodeBytes(c.bytes, image));
        // A refused file must leave no texels behind, even when the fault only shows up partway
        // through the data.
        EXPECT_EQ(image.GetTexels(), nullptr);
        EXPECT_NE(log.Contents().find(c.message), std::string::npos) << log.Contents();
    }

    // The unchanged base must decode; otherwise the refusals above could have a cause other than
    // the altered field.
    DecodedImage image;
    EXPECT_TRUE(DecodeBytes(Concat(Header(good), goodData), image));
}

} // namespace
