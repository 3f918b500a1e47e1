#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "BuildDir.h"
#include "Filesys/BufferedStream.h"
#include "Graphics/DecodedImage.h"
#include "Graphics/PngDecoder.h"
#include "RequireContent.h"
#include "core/ContentXmlDocument.h"
#include "room/BackdropCatalogue.h"

namespace {

struct PngSize
{
    uint32_t Width = 0;
    uint32_t Height = 0;
};

// Width and height from a PNG's header; zeros when the file is missing or no PNG.
PngSize ReadPngSize(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    unsigned char header[24] = {};
    if (!in.read(reinterpret_cast<char*>(header), sizeof(header)) || header[1] != 'P' || header[2] != 'N')
        return {};
    auto word = [&](int at) {
        return (uint32_t{header[at]} << 24) | (uint32_t{header[at + 1]} << 16) | (uint32_t{header[at + 2]} << 8) |
               uint32_t{header[at + 3]};
    };
    return {word(16), word(20)};
}

// The picture's texels as RGB or RGBA; false when it cannot be read.
bool ReadPng(const std::string& path, ZIRK::Graphics::DecodedImage& image)
{
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ZIRK::Filesys::BufferedStream stream;
    stream.Open(static_cast<uint32_t>(bytes.size()));
    stream.Write(bytes.data(), 1, static_cast<uint32_t>(bytes.size()));
    stream.Seek(0, 0);
    return ZIRK::Graphics::PngDecoder::Decode(stream, path.c_str(), ZIRK::Graphics::PremultiplyMode::Off, image) &&
           image.GetPixelFormat() != ZIRK::Graphics::DecodedImage::FORMAT_PALETTED;
}

// Mean difference of the colour channels (0..255) between two texel columns of a wall's
// depth (52 texels down from row top).
double ColumnDifference(const ZIRK::Graphics::DecodedImage& image, int xA, int xB, int top)
{
    int sum = 0;
    for (int y = top; y < top + 52; ++y)
    {
        const uint8_t* a = image.GetTexel(static_cast<uint32_t>(xA), static_cast<uint32_t>(y));
        const uint8_t* b = image.GetTexel(static_cast<uint32_t>(xB), static_cast<uint32_t>(y));
        for (int channel = 0; channel < 3; ++channel)
            sum += std::abs(a[channel] - b[channel]);
    }
    return sum / (52.0 * 3.0);
}

class BackdropContentTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::ifstream in(m_root + "backdrops.xml", std::ios::binary);
        m_text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        SKIP_UNLESS_BUILT(!m_text.empty() && ReadPngSize(m_root + "gfx/backdrop/caustics.png").Width > 0,
                          "built backdrops.xml and backdrop pictures");
        ContentXmlDocument document;
        document.Parse("backdrops.xml", m_text.data(), m_text.size());
        m_catalogue.Read(document, "backdrops.xml");
    }

    const std::string m_root = BuildDir() + "/resources/";
    std::string m_text;
    BackdropCatalogue m_catalogue;
};

// The blocks and pieces are cut at fixed tiles of 26 pixels: the pictures must hold them.
TEST_F(BackdropContentTest, EveryPaintedBackdropHasPicturesOfTheSizeItIsCutFrom)
{
    for (int type = 1; type <= 29; ++type)
    {
        const BackdropConfig& config = m_catalogue.Get(type);
        ASSERT_EQ(config.Id, type);
        if (type == 18 || type == 26)
            continue;
        const PngSize main = ReadPngSize(m_root + config.Gfx);
        EXPECT_EQ(main.Width, 520u) << config.Gfx;
        EXPECT_EQ(main.Height, 468u) << config.Gfx;
        EXPECT_GE(config.FloorVariants, 1) << type;
        EXPECT_GE(config.Walls, 1) << type;
        if (!config.LFloorGfx.empty())
        {
            EXPECT_EQ(ReadPngSize(m_root + config.LFloorGfx).Width, 1014u) << config.LFloorGfx;
            EXPECT_EQ(ReadPngSize(m_root + config.LFloorGfx).Height, 364u) << config.LFloorGfx;
        }
        if (!config.NFloorGfx.empty())
        {
            EXPECT_EQ(ReadPngSize(m_root + config.NFloorGfx).Width, 338u) << config.NFloorGfx;
        }
        if (!config.WaterGfx.empty())
        {
            EXPECT_GT(ReadPngSize(m_root + config.WaterGfx).Width, 0u) << config.WaterGfx;
        }
    }
}

TEST_F(BackdropContentTest, EveryRoomShapeHasItsShadingPicture)
{
    const struct
    {
        const char* name;
        uint32_t width;
        uint32_t height;
    } shadings[] = {
        {"shading", 442, 286},      {"shading_ih", 442, 286},   {"shading_iv", 442, 286},
        {"shading_1x2", 442, 468},  {"shading_iiv", 442, 468},  {"shading_2x1", 780, 286},
        {"shading_iih", 780, 286},  {"shading_2x2", 780, 468},  {"shading_ltl", 780, 468},
        {"shading_ltr", 780, 468},  {"shading_lbl", 780, 468},  {"shading_lbr", 780, 468},
        {"shading_membrane", 442, 286}, {"shading_1x2_membrane", 442, 468}, {"shading_2x1_membrane", 780, 286},
        {"shading_2x2_membrane", 780, 468},
    };
    for (const auto& shading : shadings)
    {
        const PngSize size = ReadPngSize(m_root + "gfx/backdrop/" + shading.name + ".png");
        EXPECT_EQ(size.Width, shading.width) << shading.name;
        EXPECT_EQ(size.Height, shading.height) << shading.name;
    }
    EXPECT_GT(ReadPngSize(m_root + "gfx/backdrop/controls.png").Width, 0u);
    EXPECT_GT(ReadPngSize(m_root + "gfx/backdrop/controls_player16.png").Width, 0u);
}

// Walls are laid a tile column at a time from any of a backdrop's wall blocks: no block's top wall
// may be lighter or darker than another's, or its columns show as bands.
TEST_F(BackdropContentTest, EveryWallBlockOfABackdropHasTheSameTone)
{
    constexpr int kBlocks = 6;
    for (int type = 1; type <= 29; ++type)
    {
        const BackdropConfig& config = m_catalogue.Get(type);
        const int blocks = std::min(kBlocks, config.Walls * config.WallVariants);
        if (blocks < 2 || config.FullImage || ReadPngSize(m_root + config.Gfx).Width != 520u)
            continue;
        SCOPED_TRACE(config.Gfx);
        ZIRK::Graphics::DecodedImage image;
        ASSERT_TRUE(ReadPng(m_root + config.Gfx, image));
        ASSERT_GE(image.GetHeight(), 468u);
        std::vector<double> tones;
        for (int block = 0; block < blocks; ++block)
        {
            // The top wall: two tile rows deep, from the corner's end to the block's right edge.
            const int left = 234 * (block % 2);
            const int top = 156 * (block / 2);
            double sum = 0.0;
            for (int y = top; y < top + 52; ++y)
                for (int x = left + 52; x < left + 234; ++x)
                {
                    const uint8_t* texel = image.GetTexel(static_cast<uint32_t>(x), static_cast<uint32_t>(y));
                    sum += texel[0] + texel[1] + texel[2];
                }
            tones.push_back(sum / (52.0 * 182.0 * 3.0));
        }
        const auto [darkest, lightest] = std::minmax_element(tones.begin(), tones.end());
        EXPECT_LT((*lightest - *darkest) / *lightest, 0.08) << "from " << *darkest << " to " << *lightest;
    }
}

// A room's top wall is laid one tile column at a time, each from any block's columns 2..8 of
// tile rows 0..1, some mirrored: whichever two meet, no step shows where they join (inside a
// tile, neighbouring texel columns differ by about 2 to 5).
TEST_F(BackdropContentTest, TheFleshWallColumnsMeetWithoutAStep)
{
    for (const char* name : {"08_flesh", "09_rot", "10_sinew", "11_veins", "12_blood"})
    {
        SCOPED_TRACE(name);
        ZIRK::Graphics::DecodedImage image;
        ASSERT_TRUE(ReadPng(m_root + "gfx/backdrop/" + name + ".png", image));
        ASSERT_GE(image.GetWidth(), 468u);
        ASSERT_GE(image.GetHeight(), 468u);
        // Each column's first and last texel column, with the top row of its block.
        struct Edge
        {
            int Left, Right, Top;
        };
        std::vector<Edge> columns;
        for (int block = 0; block < 6; ++block)
            for (int column = 2; column <= 8; ++column)
                columns.push_back({234 * (block % 2) + 26 * column, 234 * (block % 2) + 26 * column + 25, 156 * (block / 2)});
        double worst = 0.0;
        for (const Edge& a : columns)
        {
            for (const Edge& b : columns)
            {
                if (a.Top != b.Top)
                    continue;
                worst = std::max({worst, ColumnDifference(image, a.Right, b.Left, a.Top),
                                  ColumnDifference(image, a.Right, b.Right, a.Top),
                                  ColumnDifference(image, a.Left, b.Left, a.Top)});
            }
        }
        EXPECT_LT(worst, 8.0);
    }
}

} // namespace
