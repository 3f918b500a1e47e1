#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "../../engine/GraphicsTestSupport.h"
#include "Filesys/FileManager.h"
#include "Graphics/PC/PostEffectShaders.h"
#include "Math/Random.h"
#include "FloorWorld.h"
#include "RequireContent.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/WeaponIds.h"
#include "weapons/Entity_Laser.h"

namespace {

using namespace ZIRK::Graphics;
using ZIRK::Math::Vector2;

// One render unit is one pixel of the frame: world (60 + 20i, 140 + 20j) lies at pixel
// (71 + 13i, 44 + 13j).
constexpr uint32_t kFrameWidth = 480;
constexpr uint32_t kFrameHeight = 270;

// Bundled beams drawn by Mesa into a clear frame and read back.
class LaserPixelsGLTest : public GraphicsTest::GLGraphicsTest
{
protected:
    void SetUp() override
    {
        GraphicsTest::GLGraphicsTest::SetUp();
        if (IsSkipped())
            return;
        InitializeShaders();
        ScreenWidth = static_cast<float>(kFrameWidth);
        ScreenHeight = static_cast<float>(kFrameHeight);
        RenderTargetWidth = kFrameWidth;
        RenderTargetHeight = kFrameHeight;
        SeedRandom(3);
        m_world = std::make_unique<FloorWorld>();
        m_world->SetFrameCount(10);
        SKIP_UNLESS_BUILT(ZIRK::Filesys::g_FileManager.Exists("gfx/weapons/thickbeam.anm2"), "the beam sprites");
        m_frame = g_ImageManager.CreateProceduralImage(kFrameWidth, kFrameHeight, "Beam Frame", Color(0, 0, 0, 0));
    }
    void TearDown() override
    {
        if (!IsSkipped())
        {
            m_world.reset();
            m_frame = ProceduralImageHandle();
            ReleaseShaders();
        }
        GraphicsTest::GLGraphicsTest::TearDown();
    }

    // The frame's alpha, row by row, after the laser alone was drawn.
    std::vector<uint8_t> Draw(Entity_Laser& laser)
    {
        PushRenderTarget();
        g_GraphicsManager.SetRenderTarget(m_frame.Get(), true);
        g_GraphicsManager.BeginFrame();
        g_GraphicsManager.SetBlendMode(BlendMode::MODE_ALPHA);
        laser.Render(Vector2());
        g_GraphicsManager.Present();
        PopRenderTarget();
        std::vector<uint8_t> rgba(static_cast<size_t>(kFrameWidth) * kFrameHeight * 4);
        EXPECT_TRUE(m_frame->GetTexelRegion(0, 0, kFrameWidth, kFrameHeight, rgba.data()));
        std::vector<uint8_t> alpha(static_cast<size_t>(kFrameWidth) * kFrameHeight);
        for (size_t i = 0; i < alpha.size(); ++i)
            alpha[i] = rgba[i * 4 + 3];
        return alpha;
    }
    static uint8_t At(const std::vector<uint8_t>& alpha, int x, int y)
    {
        return alpha[static_cast<size_t>(y) * kFrameWidth + static_cast<size_t>(x)];
    }

    std::unique_ptr<FloorWorld> m_world;
    ProceduralImageHandle m_frame;
};

TEST_F(LaserPixelsGLTest, AHeldThickBeamShowsFromItsOriginPieceOnWithoutAGap)
{
    // From world (100, 280) along +x: the beam's position is pixel (97, 135). Its samples start
    // 48 units on (pixel 128); the origin piece spans the stretch before them, from its pivot
    // 8 units on (pixel 102).
    m_world->Player.Position = Vector2(100, 280);
    Entity_Laser* laser = Entity_Laser::ShootAngle(LaserBeam, m_world->Player.Position, 0.0f, 0, Vector2(),
                                                   &m_world->Player);
    ASSERT_NE(laser, nullptr);
    laser->SpawnerType = EntPlayer;
    laser->Update();
    ASSERT_TRUE(laser->SampleLaser);
    ASSERT_GT(laser->GetPath().Samples.Size(), 1);
    ASSERT_NEAR(laser->GetPath().Samples[0].X, 148.0f, 0.01f);

    const std::vector<uint8_t> alpha = Draw(*laser);
    for (int x = 104; x <= 160; ++x)
        EXPECT_GT(At(alpha, x, 135), 0) << "pixel " << x << " of the beam's middle row";
    for (int x = 104; x <= 126; ++x)
        EXPECT_EQ(At(alpha, x, 120), 0) << "the origin piece stays as wide as its frame, pixel " << x;
}

} // namespace
