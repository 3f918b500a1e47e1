#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

#include "BuildDir.h"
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
    EXPECT_GT(ReadPngSize(m_root + "gfx/backdrop/controls_forgotten.png").Width, 0u);
}

} // namespace
