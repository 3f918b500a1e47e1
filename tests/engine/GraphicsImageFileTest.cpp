/*
 * Writes small PNG and PCX files to a temporary folder, loads them through the image manager and
 * compares the decoded texels, sizes, formats and log text with known values. Raw texel blobs and
 * PNG data in memory go through the same checks without a file. The fixture turns a picture
 * description into a path, the manager turns the path into a handle, and one helper reads single
 * texels back as bytes. Alpha premultiplication is a global switch applied during loading, so
 * tests that rely on it set it before they load.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CapturedLog.h"
#include "Graphics/FileImage.h"
#include "Graphics/ImageManager.h"
#include "Graphics/PC/PostEffectShaders.h"
#include "GraphicsTestSupport.h"
#include "ImageDecoderTestSupport.h"
#include "TempDir.h"

namespace {

using namespace ZIRK::Graphics;
using ImageDecoderTestSupport::PngDescription;
using ImageDecoderTestSupport::WritePng;

// The range constructor copies by length, so zero bytes inside the image data do not end the
// string early.
std::string Bytes(const std::vector<uint8_t>& data)
{
    return std::string(data.begin(), data.end());
}

// Hands back four bytes whatever the format. For a paletted image just the first one carries data.
// The check is an EXPECT because googletest's fatal ASSERT macros cannot be used in a function
// that returns a value.
std::vector<uint8_t> TexelBytes(ImageBase& image, uint32_t x, uint32_t y)
{
    uint8_t bytes[4] = {};
    EXPECT_TRUE(image.GetTexelRegion(x, y, 1, 1, bytes));
    return std::vector<uint8_t>(bytes, bytes + 4);
}

// Image files written into a temporary folder and loaded through the file manager.
class GraphicsImageFileTest : public GraphicsTest::HeadlessGraphicsTest
{
protected:
    // Returns the full path of the written file, ready to be passed to LoadImage.
    std::string Write(const std::string& name, const std::vector<uint8_t>& data)
    {
        m_dir.WriteFile(name, Bytes(data));
        return m_dir / name;
    }

    std::string WriteRgbaPng(const std::string& name)
    {
        PngDescription d;
        d.width = 2;
        d.height = 1;
        // Two RGBA texels: one about half transparent, which premultiplying changes, and one
        // opaque, which it leaves alone.
        d.pixels = {200, 100, 50, 128, 10, 20, 30, 255};
        return Write(name, WritePng(d));
    }

    TempDir m_dir;
};

// Sharing goes by path: a repeated load yields the same object unless the caller asks for a
// separate one.
TEST_F(GraphicsImageFileTest, PngImagesAreLoadedOncePerPath)
{
    g_GraphicsManager.SetPremultipliedAlpha(true);
    const std::string path = WriteRgbaPng("sprite.png");
    ImageHandle first = g_ImageManager.LoadImage(path.c_str());
    ASSERT_NE(first.Get(), nullptr);
    EXPECT_EQ(first->GetWidth(), 2u);
    EXPECT_EQ(first->GetTextureWidth(), 8u);
    // The scale is image size over texture size: 2 / 8 = 0.25 across and 1 / 8 = 0.125 down, since
    // both sides are raised to 8.
    EXPECT_FLOAT_EQ(first->GetTexCoordScaleU(), 0.25f);
    EXPECT_FLOAT_EQ(first->GetTexCoordScaleV(), 0.125f);
    EXPECT_TRUE(first->IsLoaded());
    EXPECT_STREQ(first->GetPath(), path.c_str());
    // Premultiplied on load; opaque texels stay as they are.
    EXPECT_EQ(TexelBytes(*first.Get(), 0, 0), (std::vector<uint8_t>{100, 50, 25, 128}));
    EXPECT_EQ(TexelBytes(*first.Get(), 1, 0), (std::vector<uint8_t>{10, 20, 30, 255}));

    ImageHandle again = g_ImageManager.LoadImage(path.c_str());
    EXPECT_EQ(again.Get(), first.Get());
    const size_t registered = g_ImageManager.GetRegisteredCount();
    // Passing true as the last argument bypasses sharing. The new object is registered as well, so
    // the count rises by one although the path is already known.
    ImageHandle separate = g_ImageManager.LoadImage(path.c_str(), TexturedAttributes, true);
    EXPECT_NE(separate.Get(), first.Get());
    EXPECT_EQ(g_ImageManager.GetRegisteredCount(), registered + 1);
}

TEST_F(GraphicsImageFileTest, TextureSizesFollowThePowerOfTwoRule)
{
    PngDescription rgb;
    rgb.width = 9;
    rgb.height = 17;
    rgb.colourType = PNG_COLOR_TYPE_RGB;
    // Three bytes a texel, as RGB has no alpha channel.
    rgb.pixels.assign(9 * 17 * 3, 77);
    ImageHandle image = g_ImageManager.LoadImage(Write("wide.png", WritePng(rgb)).c_str());
    ASSERT_NE(image.Get(), nullptr);
    EXPECT_EQ(image->GetTextureWidth(), 16u);
    EXPECT_EQ(image->GetTextureHeight(), 32u);
    EXPECT_EQ(image->GetPixelFormat(), ImageBase::PIXEL_RGB);
    // Texel (8, 16) is the last one of the 9 x 17 picture, so a wrong row length would show here.
    // The missing alpha reads back as 255.
    EXPECT_EQ(TexelBytes(*image.Get(), 8, 16), (std::vector<uint8_t>{77, 77, 77, 255}));
}

TEST_F(GraphicsImageFileTest, PalettedPngsDrawThroughThePaletteProgram)
{
    PngDescription d;
    d.width = 2;
    d.height = 1;
    d.colourType = PNG_COLOR_TYPE_PALETTE;
    d.palette = {{10, 20, 30}, {40, 50, 60}};
    // The indices are swapped on purpose: the first texel uses entry 1, so an index of 0 left by
    // the zeroed read buffer cannot pass.
    d.pixels = {1, 0};
    ImageHandle image = g_ImageManager.LoadImage(Write("paletted.png", WritePng(d)).c_str());
    ASSERT_NE(image.Get(), nullptr);
    EXPECT_TRUE(image->IsPaletted());
    EXPECT_EQ(image->GetShaderKind(), ImageBase::SHADER_KIND_PALETTE);
    const uint8_t* palette = image->GetPalette();
    ASSERT_NE(palette, nullptr);
    // Entries take four bytes, so entry 1 sits at bytes 4 to 7. They are stored alpha, blue,
    // green, red: {40, 50, 60} becomes 255, 60, 50, 40.
    EXPECT_EQ(std::vector<uint8_t>(palette + 4, palette + 8), (std::vector<uint8_t>{255, 60, 50, 40}));
    EXPECT_EQ(TexelBytes(*image.Get(), 0, 0)[0], 1) << "one byte a texel: the palette index";
    // A paletted texel is an index, so writing a colour to it is refused.
    EXPECT_FALSE(image->SetTexel(0, 0, 1.0f, 1.0f, 1.0f, 1.0f));
}

TEST_F(GraphicsImageFileTest, UnusablePngsAreRefused)
{
    PngDescription deep;
    deep.colourType = PNG_COLOR_TYPE_RGB;
    deep.bitDepth = 16;
    // One RGB texel at 16 bits a component takes 3 x 2 = 6 bytes.
    deep.pixels.assign(6, 1);
    PngDescription grey;
    grey.colourType = PNG_COLOR_TYPE_GRAY;
    grey.pixels = {9};
    std::vector<uint8_t> truncated = WritePng(grey);
    // Half the file is dropped, so decoding has to fail part way through and not on the channel
    // count.
    truncated.resize(truncated.size() / 2);
    const struct
    {
        std::string name;
        std::vector<uint8_t> data;
        std::string message;
    } cases[] = {
        {"deep.png", WritePng(deep), "because the component depth is not 8-bit.\n"},
        {"grey.png", WritePng(grey), "because it has a unsupported number of channels (1)\n"},
        {"cut.png", truncated, "Error loading png: "},
    };
    for (const auto& c : cases)
    {
        // A new capture for each case keeps a message from an earlier file from satisfying this
        // one.
        CapturedLog log;
        const std::string path = Write(c.name, c.data);
        EXPECT_EQ(g_ImageManager.LoadImage(path.c_str()).Get(), nullptr) << c.name;
        EXPECT_TRUE(log.Contains(c.message)) << c.name << "\n" << log.Text();
        EXPECT_TRUE(log.Contains("Failed to load image " + path + "\n")) << c.name;
    }
}

// Both files hold the same texel and differ in the premultiplied flag alone. Without it the loader
// scales by alpha, 200 * 128 / 255 = 100; with it the bytes stay as stored, so alpha is not
// applied twice.
TEST_F(GraphicsImageFileTest, PcxImagesLoadAndKeepTheirOwnPremultiplication)
{
    g_GraphicsManager.SetPremultipliedAlpha(true);
    const std::vector<uint8_t> texel = {200, 100, 50, 128};
    ImageHandle plain = g_ImageManager.LoadImage(Write("plain.pcx", GraphicsTest::WritePcx(1, 1, 4, texel)).c_str());
    ImageHandle ready =
        g_ImageManager.LoadImage(Write("ready.pcx", GraphicsTest::WritePcx(1, 1, 4, texel, true)).c_str());
    ASSERT_NE(plain.Get(), nullptr);
    ASSERT_NE(ready.Get(), nullptr);
    EXPECT_EQ(TexelBytes(*plain.Get(), 0, 0), (std::vector<uint8_t>{100, 50, 25, 128}));
    EXPECT_EQ(TexelBytes(*ready.Get(), 0, 0), texel) << "already premultiplied in the file";

    ImageHandle rgb =
        g_ImageManager.LoadImage(Write("rgb.pcx", GraphicsTest::WritePcx(2, 1, 3, {1, 2, 3, 4, 5, 6})).c_str());
    ASSERT_NE(rgb.Get(), nullptr);
    EXPECT_EQ(rgb->GetPixelFormat(), ImageBase::PIXEL_RGB);
    EXPECT_EQ(TexelBytes(*rgb.Get(), 1, 0), (std::vector<uint8_t>{4, 5, 6, 255}));
}

TEST_F(GraphicsImageFileTest, RawTexelImagesNeedAllTheirBytes)
{
    // A four-byte header, width 2 and height 1 as little-endian 16-bit numbers, then two RGBA
    // texels: 4 + 2 * 4 = 12 bytes.
    const std::vector<uint8_t> blob = {2, 0, 1, 0, 1, 2, 3, 255, 4, 5, 6, 255};
    ImageHandle image = g_ImageManager.CreateImageRGBA(blob.data(), static_cast<uint32_t>(blob.size()));
    ASSERT_NE(image.Get(), nullptr);
    EXPECT_EQ(image->GetPath(), nullptr) << "the name is not kept";
    EXPECT_EQ(TexelBytes(*image.Get(), 1, 0), (std::vector<uint8_t>{4, 5, 6, 255}));
    EXPECT_FLOAT_EQ(image->GetTexCoordScaleU(), 0.25f);

    // One byte short of the 12 that the header calls for, so no image is made.
    EXPECT_EQ(g_ImageManager.CreateImageRGBA(blob.data(), static_cast<uint32_t>(blob.size() - 1)).Get(), nullptr);

    CapturedLog log;
    EXPECT_FALSE(image->Reload());
    EXPECT_TRUE(log.Contains("[warn] ImageRGBA::Reload() currently not supported.\n"));
}

// A reload must not fall back to the default vertex layout: the 76 bytes of the water format have
// to be the same before and after.
TEST_F(GraphicsImageFileTest, ReloadKeepsTheVertexFormat)
{
    const std::string path = WriteRgbaPng("effect.png");
    ImageHandle image = g_ImageManager.LoadImage(path.c_str(), WaterSurfaceAttributes);
    ASSERT_NE(image.Get(), nullptr);
    EXPECT_EQ(image->GetShaderKind(), ImageBase::SHADER_KIND_CURRENT);
    EXPECT_EQ(image->GetVertexSize(), 76u);
    ASSERT_TRUE(image->Reload());
    EXPECT_EQ(image->GetVertexSize(), 76u);
    EXPECT_STREQ(image->GetPath(), path.c_str());
    EXPECT_TRUE(image->IsLoaded());
}

TEST_F(GraphicsImageFileTest, PngFromMemoryKeepsItsName)
{
    PngDescription d;
    d.pixels = {1, 2, 3, 255};
    const std::vector<uint8_t> data = WritePng(d);
    FileImage image(FileImage::FORMAT_PNG, TexturedAttributes);
    ASSERT_TRUE(image.LoadFromMemory(data.data(), static_cast<uint32_t>(data.size()), "Memory/Picture.png"));
    // The stored name is the lower-case form of the one passed in.
    EXPECT_STREQ(image.GetPath(), "memory/picture.png");
    EXPECT_EQ(TexelBytes(image, 0, 0), (std::vector<uint8_t>{1, 2, 3, 255}));
    // As long as a PNG signature but with other values, so the data is rejected at its start.
    const uint8_t notPng[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    FileImage other(FileImage::FORMAT_PNG, TexturedAttributes);
    EXPECT_FALSE(other.LoadFromMemory(notPng, sizeof(notPng), "x.png"));
}

// The match is case-sensitive and looks at the end of the path, so a dot in a folder name or an
// extension in the middle does not count.
TEST(FileImageFormatTest, TheExactExtensionPicksTheDecoder)
{
    struct Case
    {
        const char* path;
        bool known;
        FileImage::Format format;
    };
    const Case cases[] = {
        {"gfx/a.png", true, FileImage::FORMAT_PNG},
        {"gfx/a.pcx", true, FileImage::FORMAT_PCX},
        {"gfx.pcx/a.png", true, FileImage::FORMAT_PNG},
        {"gfx/a.PNG", false, FileImage::FORMAT_PNG},
        {"gfx/a.png.bak", false, FileImage::FORMAT_PNG},
        {"gfx/png", false, FileImage::FORMAT_PNG},
    };
    for (const Case& c : cases)
    {
        // Starts as a format that no case expects, so a call that returns true without setting it
        // is caught.
        FileImage::Format format = FileImage::FORMAT_RGBA;
        EXPECT_EQ(FileImage::FormatOfPath(c.path, format), c.known) << c.path;
        if (c.known)
        {
            EXPECT_EQ(format, c.format) << c.path;
        }
    }
}

} // namespace
