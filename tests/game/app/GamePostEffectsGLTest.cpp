/*
 * Draws whole Game frames through the GL fixture into an off-screen image, reads the texels back
 * and compares frames with and without bloom and pixelation. SetUp prepares the resource root, the
 * size globals, the shaders, the shape renderer and the manager before a test builds its Game.
 * DrawFrame turns a Game into bytes and LitShare turns the bytes into one number. Shares are
 * compared loosely where an effect may change details; bytes are compared exactly where two frames
 * must be the same.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "../../engine/GraphicsTestSupport.h"
#include "BuildDir.h"
#include "Filesys/FileManager.h"
#include "Graphics/PC/PostEffectShaders.h"
#include "Graphics/RenderSurfaces.h"
#include "Graphics/ShapeRenderer.h"
#include "RequireContent.h"
#include "animation/AnmCache.h"
#include "app/Game.h"
#include "app/Manager.h"

namespace {

using namespace ZIRK::Graphics;

constexpr uint32_t kFrameWidth = 480;
constexpr uint32_t kFrameHeight = 270;

// The game's frame drawn into an off-screen target through the real post-effect programs.
class GamePostEffectsGLTest : public GraphicsTest::GLGraphicsTest
{
protected:
    void SetUp() override
    {
        GraphicsTest::GLGraphicsTest::SetUp();
        // A skip in the base SetUp only returns from the base, so this one has to stop by itself
        // before it uses the graphics.
        if (IsSkipped())
            return;
        ZIRK::Filesys::g_FileManager.Clear();
        ZIRK::Filesys::g_FileManager.SetResourceRoot((BuildDir() + "/resources/").c_str());
        SKIP_UNLESS_BUILT(ZIRK::Filesys::g_FileManager.Exists("gfx/backdrop/01_cellar.png"), "built backdrop pictures");
        // The effect surfaces take their size from the render target globals, so these are set
        // before a test builds its Game, and to the same 480 by 270 as the image the frame ends up
        // in.
        ScreenWidth = static_cast<float>(kFrameWidth);
        ScreenHeight = static_cast<float>(kFrameHeight);
        RenderTargetWidth = kFrameWidth;
        RenderTargetHeight = kFrameHeight;
        InitializeShaders();
        ASSERT_TRUE(g_ShapeRenderer.Init());
        g_Manager = &m_manager;
        m_frame = g_ImageManager.CreateProceduralImage(kFrameWidth, kFrameHeight, "Game Frame", Color(1, 1, 1, 1));
    }
    void TearDown() override
    {
        if (!IsSkipped())
        {
            g_Manager = nullptr;
            // Emptied here because the member itself is destroyed only after TearDown, when the
            // base fixture has already been taken down.
            m_frame = ProceduralImageHandle();
            g_AnmCache.Shutdown();
            g_ShapeRenderer.Release();
            ReleaseShaders();
            ZIRK::Filesys::g_FileManager.Clear();
        }
        GraphicsTest::GLGraphicsTest::TearDown();
    }

    std::vector<uint8_t> DrawFrame(Game& game)
    {
        // The push and the pop keep the caller's target, so a test can draw several frames in a
        // row.
        PushRenderTarget();
        g_GraphicsManager.SetRenderTarget(m_frame.Get(), true);
        g_GraphicsManager.BeginFrame();
        game.Render();
        g_GraphicsManager.Present();
        PopRenderTarget();
        // Four bytes a pixel, 480 * 270 * 4 = 518400 in all. The region is read only after Present
        // has ended the frame.
        std::vector<uint8_t> pixels(kFrameWidth * kFrameHeight * 4);
        EXPECT_TRUE(m_frame->GetTexelRegion(0, 0, kFrameWidth, kFrameHeight, pixels.data()));
        return pixels;
    }
    // The share of pixels that are not black.
    static double LitShare(const std::vector<uint8_t>& pixels)
    {
        size_t lit = 0;
        // Adds the first three bytes of a pixel and leaves out the fourth. Nearly black counts as
        // black: 10, 10, 10 makes 30 and is dark, 10, 10, 11 makes 31 and is lit.
        for (size_t i = 0; i < pixels.size(); i += 4)
            lit += pixels[i] + pixels[i + 1] + pixels[i + 2] > 30 ? 1 : 0;
        return static_cast<double>(lit) / static_cast<double>(kFrameWidth * kFrameHeight);
    }
    ::Manager m_manager;
    ProceduralImageHandle m_frame;
};

TEST_F(GamePostEffectsGLTest, BloomAndPixelationDrawTheRoomThroughTheirPrograms)
{
    // Set before the Game is built, since a Game made with bloom off has no bloom surface.
    m_manager.GetOptions().EnableBloom = 1;
    Game game;
    const std::vector<uint8_t> plain = DrawFrame(game);
    const double plainShare = LitShare(plain);
    ASSERT_GT(plainShare, 0.3) << "the room shows";

    // A countdown of 15 out of 30 is the middle of the swell, where bloom has its full strength.
    game.SetBloom(15, 30, 1.0f);
    game.AddPixelation(40);
    const std::vector<uint8_t> effected = DrawFrame(game);
    EXPECT_NEAR(LitShare(effected), plainShare, 0.1) << "the effects pass the room on";
    EXPECT_NE(effected, plain) << "and the bloom at its peak changes it";
}

TEST_F(GamePostEffectsGLTest, AnEffectSurfaceGetsItsTextureWhenItsEffectFirstRuns)
{
    m_manager.GetOptions().EnableBloom = 1;
    Game game;
    ProceduralImageHandle* surfaces[] = {&g_PixelationSurface, &g_BloomSurface, &g_OldTVSurface,
                                         &g_HallucinationSurface, &g_HallucinationSnapshot};
    for (ProceduralImageHandle* surface : surfaces)
    {
        // The handle is filled as soon as the Game exists; only the texture behind it waits.
        ASSERT_TRUE(*surface);
        EXPECT_TRUE((*surface)->HasDeferredTexture()) << (*surface)->GetPath() << " waits for its first use";
    }
    const std::vector<uint8_t> plain = DrawFrame(game);
    EXPECT_TRUE(g_PixelationSurface->HasDeferredTexture()) << "a frame without pixelation leaves its surface unmade";

    game.AddPixelation(40);
    const std::vector<uint8_t> pixelated = DrawFrame(game);
    EXPECT_FALSE(g_PixelationSurface->HasDeferredTexture());
    EXPECT_NEAR(LitShare(pixelated), LitShare(plain), 0.1) << "the surface made on first use carries the room";
    EXPECT_TRUE(g_OldTVSurface->HasDeferredTexture());
    EXPECT_TRUE(g_HallucinationSurface->HasDeferredTexture());
}

// Pushing a surface no longer clears it; what it held from before must still not show.
TEST_F(GamePostEffectsGLTest, WhatTheEffectSurfacesHeldBeforeLeavesNoTraceInTheFrame)
{
    m_manager.GetOptions().EnableBloom = 1;
    Game game;
    game.SetBloom(15, 30, 1.0f);
    game.AddPixelation(40);
    const std::vector<uint8_t> fresh = DrawFrame(game);
    // Fills both surfaces with magenta, a colour that would show at once if a pass read texels it
    // had not drawn in this frame.
    for (ProceduralImageHandle* surface : {&g_PixelationSurface, &g_BloomSurface})
    {
        PushRenderTarget();
        g_GraphicsManager.SetRenderTarget(surface->Get(), true);
        g_GraphicsManager.BeginFrameFilled(1.0f, 0.0f, 1.0f, 1.0f);
        g_GraphicsManager.Present();
        PopRenderTarget();
    }
    // The effects are asked for again with the same numbers, so the two frames have equal
    // parameters and can be compared byte for byte.
    game.SetBloom(15, 30, 1.0f);
    game.AddPixelation(40);
    EXPECT_EQ(DrawFrame(game), fresh);
}

} // namespace
