#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../../engine/GraphicsTestSupport.h"
#include "BuildDir.h"
#include "Filesys/FileManager.h"
#include "GoldenFile.h"
#include "Graphics/PC/PostEffectShaders.h"
#include "Graphics/ShapeRenderer.h"
#include "RequireContent.h"
#include "TestDataDir.h"
#include "level/Level.h"
#include "level/RoomDescriptor.h"
#include "pickups/Entity_Effect.h"
#include "animation/AnmCache.h"
#include "room/Room.h"

namespace {

using namespace ZIRK::Graphics;
using ZIRK::Math::Vector2;

// The frame is read back and averaged in blocks, which are compared with a picture of the
// same room this renderer drew before (tests/data/roompixels/*.ppm, rewritten on purpose
// with ZIRK_UPDATE_GOLDEN=1). The blocks absorb rounding differences between GL drivers.
constexpr uint32_t kFrameWidth = 900;
constexpr uint32_t kFrameHeight = 540;
constexpr uint32_t kBlock = 10;
constexpr uint32_t kColumns = kFrameWidth / kBlock;
constexpr uint32_t kRows = kFrameHeight / kBlock;
constexpr int kBlockTolerance = 24;
constexpr double kMeanTolerance = 3.0;

struct Picture
{
    std::vector<uint8_t> Rgb;

    bool Load(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::string magic;
        uint32_t width = 0;
        uint32_t height = 0;
        int maximum = 0;
        in >> magic >> width >> height >> maximum;
        in.get();
        if (magic != "P6" || width != kColumns || height != kRows || maximum != 255)
            return false;
        Rgb.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        return Rgb.size() == kColumns * kRows * 3;
    }
    bool Save(const std::string& path) const
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << "P6\n" << kColumns << " " << kRows << "\n255\n";
        out.write(reinterpret_cast<const char*>(Rgb.data()), static_cast<std::streamsize>(Rgb.size()));
        return static_cast<bool>(out);
    }
};

class RoomPixelsGLTest : public GraphicsTest::GLGraphicsTest
{
protected:
    void SetUp() override
    {
        GraphicsTest::GLGraphicsTest::SetUp();
        if (IsSkipped())
            return;
        ZIRK::Filesys::g_FileManager.Clear();
        ZIRK::Filesys::g_FileManager.SetResourceRoot((BuildDir() + "/resources/").c_str());
        SKIP_UNLESS_BUILT(ZIRK::Filesys::g_FileManager.Exists("gfx/backdrop/01_cellar.png"), "built backdrop pictures");
        ScreenWidth = static_cast<float>(kFrameWidth);
        ScreenHeight = static_cast<float>(kFrameHeight);
        RenderTargetWidth = kFrameWidth;
        RenderTargetHeight = kFrameHeight;
        InitializeShaders();
        ASSERT_TRUE(g_ShapeRenderer.Init());
        m_frame = g_ImageManager.CreateProceduralImage(kFrameWidth, kFrameHeight, "Room Frame", Color(1, 1, 1, 1));
    }
    void TearDown() override
    {
        if (!IsSkipped())
        {
            m_frame = ProceduralImageHandle();
            // The light sprites' sheets go before the graphics they live in.
            g_AnmCache.Shutdown();
            g_ShapeRenderer.Release();
            ReleaseShaders();
            ZIRK::Filesys::g_FileManager.Clear();
        }
        GraphicsTest::GLGraphicsTest::TearDown();
    }

    // One frame of the room of that shape on floor 1, read back in blocks. The stored pictures
    // show the backdrops themselves, so the light map is off unless asked for; light is an
    // entity put in the room.
    Picture Draw(int shape, int width, int height, const Vector2& scroll, bool lighting = false,
                 Entity* light = nullptr)
    {
        Level level;
        level.SetStage(1, 0);
        RoomConfig::Room layout;
        layout.Shape = shape;
        layout.Type = 1;
        RoomDescriptor descriptor;
        descriptor.Data = &layout;
        descriptor.DecorationSeed = 2024;
        Room* room = new Room();
        level.SetCurrentRoom(room);
        room->SetGridSize(width, height);
        room->SetDescriptor(&descriptor);
        ShockwaveParams finished;
        finished.Age = finished.LifeSpan;
        room->SetShockwaveParam(0, finished);
        room->SetShockwaveParam(1, finished);
        room->RenderScrollOffset = scroll;
        room->View().Rendering.Lighting = lighting;
        room->View().LoadLightSprites();
        if (light != nullptr)
        {
            EXPECT_TRUE(room->GetEntities()->Add(light));
        }
        room->View().InitBackdrop(level, false, false);
        PushRenderTarget();
        g_GraphicsManager.SetRenderTarget(m_frame.Get(), true);
        g_GraphicsManager.BeginFrame();
        room->View().RenderShadowAndLightSurfaces();
        // The game draws its room alpha-blended; the shadow pass began a frame of its own.
        g_GraphicsManager.SetBlendMode(BlendMode::MODE_ALPHA);
        room->Render();
        g_GraphicsManager.Present();
        PopRenderTarget();
        level.SetCurrentRoom(nullptr);

        std::vector<uint8_t> pixels(kFrameWidth * kFrameHeight * 4);
        EXPECT_TRUE(m_frame->GetTexelRegion(0, 0, kFrameWidth, kFrameHeight, pixels.data()));
        Picture picture;
        picture.Rgb.assign(kColumns * kRows * 3, 0);
        for (uint32_t row = 0; row < kRows; ++row)
            for (uint32_t column = 0; column < kColumns; ++column)
                for (int channel = 0; channel < 3; ++channel)
                {
                    uint32_t sum = 0;
                    for (uint32_t y = 0; y < kBlock; ++y)
                        for (uint32_t x = 0; x < kBlock; ++x)
                            sum += pixels[((row * kBlock + y) * kFrameWidth + column * kBlock + x) * 4 + channel];
                    picture.Rgb[(row * kColumns + column) * 3 + channel] = static_cast<uint8_t>(sum / (kBlock * kBlock));
                }
        return picture;
    }

    void ExpectLike(const Picture& drawn, const std::string& name)
    {
        const std::string path = TestDataDir() + "/roompixels/" + name + ".ppm";
        if (GoldenFile::Updating())
        {
            EXPECT_TRUE(drawn.Save(path));
            return;
        }
        Picture stored;
        ASSERT_TRUE(stored.Load(path)) << path << " (rerun with ZIRK_UPDATE_GOLDEN=1 to store it on purpose)";
        double total = 0.0;
        int worst = 0;
        for (size_t i = 0; i < drawn.Rgb.size(); ++i)
        {
            const int difference = std::abs(static_cast<int>(drawn.Rgb[i]) - static_cast<int>(stored.Rgb[i]));
            total += difference;
            worst = std::max(worst, difference);
        }
        EXPECT_LE(worst, kBlockTolerance) << name;
        EXPECT_LE(total / static_cast<double>(drawn.Rgb.size()), kMeanTolerance) << name;
    }

    // The share of blocks that are not black: the mask leaves only the room visible.
    static double LitShare(const Picture& picture)
    {
        int lit = 0;
        for (size_t i = 0; i < picture.Rgb.size(); i += 3)
            lit += picture.Rgb[i] + picture.Rgb[i + 1] + picture.Rgb[i + 2] > 30 ? 1 : 0;
        return static_cast<double>(lit) / (kColumns * kRows);
    }

    // The summed colour of the block holding that frame pixel.
    static int Brightness(const Picture& picture, uint32_t x, uint32_t y)
    {
        const size_t at = ((y / kBlock) * kColumns + x / kBlock) * 3;
        return picture.Rgb[at] + picture.Rgb[at + 1] + picture.Rgb[at + 2];
    }

    ProceduralImageHandle m_frame;
};

TEST_F(RoomPixelsGLTest, OneScreenTwoByTwoAndLRoomsDrawTheirBackdrops)
{
    const Picture oneScreen = Draw(1, 15, 9, Vector2());
    const Picture twoByTwo = Draw(8, 28, 16, Vector2(-200.0f, -110.0f));
    const Picture lRoom = Draw(9, 28, 16, Vector2(-200.0f, -110.0f));
    ExpectLike(oneScreen, "one-screen");
    ExpectLike(twoByTwo, "two-by-two");
    ExpectLike(lRoom, "l-no-top-left");
    // A one-screen room with its walls is 442 x 286 pixels of the 900 x 540 frame; the
    // two-by-two room 780 x 468; the L lacks a quarter of the floor.
    EXPECT_NEAR(LitShare(oneScreen), 442.0 * 286.0 / (900.0 * 540.0), 0.03);
    EXPECT_NEAR(LitShare(twoByTwo), 780.0 * 468.0 / (900.0 * 540.0), 0.03);
    EXPECT_LT(LitShare(lRoom), LitShare(twoByTwo) - 0.1);
}

TEST_F(RoomPixelsGLTest, ALightBrightensADarkRoomAroundItself)
{
    Entity_Effect light;
    light.Type = 1000;
    light.Variant = 115;
    // The room's centre, drawn at the middle of the 900 x 540 frame.
    light.Position = Vector2(320.0f, 280.0f);
    const Picture bright = Draw(1, 15, 9, Vector2());
    const Picture dark = Draw(1, 15, 9, Vector2(), true);
    const Picture lit = Draw(1, 15, 9, Vector2(), true, &light);
    const uint32_t centreX = 450;
    const uint32_t centreY = 270;
    // The room's outer corner, beyond the light's reach.
    const uint32_t cornerX = 235;
    const uint32_t cornerY = 132;
    ASSERT_GT(Brightness(bright, centreX, centreY), 60) << "a floor to darken";
    EXPECT_LT(Brightness(dark, centreX, centreY), Brightness(bright, centreX, centreY) * 9 / 10);
    EXPECT_LT(Brightness(dark, cornerX, cornerY), Brightness(bright, cornerX, cornerY));
    EXPECT_GT(Brightness(lit, centreX, centreY), Brightness(dark, centreX, centreY) + 20);
    EXPECT_NEAR(Brightness(lit, centreX, centreY), Brightness(bright, centreX, centreY), 12) << "full light";
    EXPECT_NEAR(Brightness(lit, cornerX, cornerY), Brightness(dark, cornerX, cornerY), 12);
}

} // namespace
