#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "../../engine/GraphicsTestSupport.h"
#include "BuildDir.h"
#include "Filesys/FileManager.h"
#include "Graphics/BlendMode.h"
#include "Graphics/PC/PostEffectShaders.h"
#include "Graphics/ShapeRenderer.h"
#include "Math/Random.h"
#include "RequireContent.h"
#include "TempDir.h"
#include "animation/AnmCache.h"
#include "core/RoomType.h"
#include "room/FXLayers.h"

namespace {

using namespace ZIRK::Graphics;
using ZIRK::Math::Vector2;

constexpr uint32_t kFrameWidth = 900;
constexpr uint32_t kFrameHeight = 540;

// The effect layers and the boss room veins drawn alone over a black frame.
class FxLayerPixelsGLTest : public GraphicsTest::GLGraphicsTest
{
protected:
    void SetUp() override
    {
        GraphicsTest::GLGraphicsTest::SetUp();
        if (IsSkipped())
            return;
        ZIRK::Filesys::g_FileManager.Clear();
        ZIRK::Filesys::g_FileManager.SetResourceRoot((BuildDir() + "/resources/").c_str());
        SKIP_UNLESS_BUILT(ZIRK::Filesys::g_FileManager.Exists("gfx/veins.png"), "built vein sprites");
        ScreenWidth = static_cast<float>(kFrameWidth);
        ScreenHeight = static_cast<float>(kFrameHeight);
        RenderTargetWidth = kFrameWidth;
        RenderTargetHeight = kFrameHeight;
        InitializeShaders();
        ASSERT_TRUE(g_ShapeRenderer.Init());
        m_frame = g_ImageManager.CreateProceduralImage(kFrameWidth, kFrameHeight, "Vein Frame", Color(0, 0, 0, 1));
        SeedRandom(9);
    }
    void TearDown() override
    {
        if (!IsSkipped())
        {
            m_layers.reset();
            m_frame = ProceduralImageHandle();
            g_AnmCache.Shutdown();
            g_ShapeRenderer.Release();
            ReleaseShaders();
            ZIRK::Filesys::g_FileManager.Clear();
        }
        GraphicsTest::GLGraphicsTest::TearDown();
    }

    // The walkable area of a room of 15 by 9 cells on the floor and of the type.
    static FXLayers::Scene Scene(int32_t stage, int32_t type)
    {
        FXLayers::Scene scene;
        scene.FloorStage = stage;
        scene.RoomType = type;
        scene.TopLeft = Vector2(60.0f, 140.0f);
        scene.BottomRight = Vector2(580.0f, 420.0f);
        return scene;
    }

    // The frame's pixels (RGBA) after the layers of the file were loaded for the scene and
    // either the vein overlay or the background pass was drawn over black.
    std::vector<uint8_t> Draw(const FXLayers::Scene& scene, const char* file, bool veins)
    {
        m_dir.WriteFile("fxlayers.xml", file);
        m_layers = std::make_unique<FXLayers>();
        m_layers->Load(m_dir / "fxlayers.xml", scene.FloorStage, 0, scene);
        PushRenderTarget();
        g_GraphicsManager.SetRenderTarget(m_frame.Get(), true);
        g_GraphicsManager.BeginFrame();
        g_GraphicsManager.SetBlendMode(BlendMode::MODE_ALPHA);
        if (veins)
            m_layers->RenderVeins(scene);
        else
            m_layers->RenderBackground(scene);
        g_GraphicsManager.Present();
        PopRenderTarget();
        std::vector<uint8_t> pixels(kFrameWidth * kFrameHeight * 4);
        EXPECT_TRUE(m_frame->GetTexelRegion(0, 0, kFrameWidth, kFrameHeight, pixels.data()));
        return pixels;
    }

    // Pixels in the rectangle whose colour is clearly red.
    static int RedPixels(const std::vector<uint8_t>& pixels, uint32_t left, uint32_t top, uint32_t right,
                         uint32_t bottom)
    {
        return CountPixels(pixels, left, top, right, bottom, [](const uint8_t* p) { return p[0] > 40 && p[0] > p[1] * 2; });
    }
    // Pixels in the rectangle of a deep blue: blue above red and green, and not black.
    static int BluePixels(const std::vector<uint8_t>& pixels, uint32_t left, uint32_t top, uint32_t right,
                          uint32_t bottom)
    {
        return CountPixels(pixels, left, top, right, bottom,
                           [](const uint8_t* p) { return p[2] > 15 && p[2] > p[0] && p[2] > p[1]; });
    }
    template <class Test>
    static int CountPixels(const std::vector<uint8_t>& pixels, uint32_t left, uint32_t top, uint32_t right,
                           uint32_t bottom, Test test)
    {
        int count = 0;
        for (uint32_t y = top; y < bottom; ++y)
            for (uint32_t x = left; x < right; ++x)
                count += test(&pixels[(y * kFrameWidth + x) * 4]) ? 1 : 0;
        return count;
    }

    ProceduralImageHandle m_frame;
    TempDir m_dir;
    std::unique_ptr<FXLayers> m_layers;
};

// The room's walkable area spans 281..619 by 179..361 in the frame. The trees grow in from its
// edge, so red shows inside the area next to its edges and nowhere far outside it; outside the
// vein room nothing is drawn at all.
TEST_F(FxLayerPixelsGLTest, TheTreesGrowRedFromTheEdgeOfTheBossRoom)
{
    const char* empty = "<fxLayers /><fxRays />";
    const std::vector<uint8_t> veins = Draw(Scene(9, ROOM_BOSS), empty, true);
    EXPECT_GT(RedPixels(veins, 281, 179, 619, 230), 200) << "below the top edge";
    EXPECT_GT(RedPixels(veins, 281, 310, 619, 361), 200) << "above the bottom edge";
    EXPECT_EQ(RedPixels(veins, 0, 0, 200, 120), 0) << "far outside the room";
    EXPECT_EQ(RedPixels(veins, 700, 420, 900, 540), 0);

    const std::vector<uint8_t> none = Draw(Scene(8, ROOM_BOSS), empty, true);
    EXPECT_EQ(RedPixels(none, 0, 0, kFrameWidth, kFrameHeight), 0);
}

// An opaque background layer covers the whole screen with its tiled picture; a layer of
// another pass leaves the background pass black.
// The layer tiles the room and its two tiles of wall (229..671 by 127..413 in the frame) and
// leaves the screen beyond them, where a narrow room shows bars, untouched.
TEST_F(FxLayerPixelsGLTest, ABackgroundLayerTilesTheRoomAndItsWallsOnly)
{
    const std::vector<uint8_t> deep = Draw(
        Scene(1, ROOM_DEFAULT),
        R"(<fxLayers gfxroot="gfx/backdrop/fx/"><fx path="deep.png" layer="background" stage="1" /></fxLayers>)", false);
    const int area = (671 - 229) * (413 - 127);
    EXPECT_GT(BluePixels(deep, 229, 127, 671, 413), area * 99 / 100);
    EXPECT_EQ(BluePixels(deep, 0, 0, 225, kFrameHeight), 0) << "left of the walls";
    EXPECT_EQ(BluePixels(deep, 675, 0, kFrameWidth, kFrameHeight), 0) << "right of the walls";
    EXPECT_EQ(BluePixels(deep, 0, 0, kFrameWidth, 123), 0) << "above the walls";

    const std::vector<uint8_t> other = Draw(
        Scene(1, ROOM_DEFAULT),
        R"(<fxLayers gfxroot="gfx/backdrop/fx/"><fx path="deep.png" layer="foreground" stage="1" /></fxLayers>)", false);
    EXPECT_EQ(BluePixels(other, 0, 0, kFrameWidth, kFrameHeight), 0);
}

} // namespace
