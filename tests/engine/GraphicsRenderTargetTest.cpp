/*
 * Checks how render targets are bound, saved and restored, what Present does to a sprite's buffers
 * and how the post-effect surfaces are made. A push saves the current target with its projection
 * flag, SetRenderTarget then replaces it, and the matching pop brings the saved pair back. The
 * target stack and the surfaces are global, so the fixture empties both after each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Graphics/Batch.h"
#include "Graphics/PC/PostEffectShaders.h"
#include "Graphics/RenderSurfaces.h"
#include "Graphics/RenderTargetStack.h"
#include "GraphicsTestSupport.h"
#include "CapturedLog.h"

namespace {

using namespace ZIRK::Graphics;

class GraphicsRenderTargetTest : public GraphicsTest::HeadlessGraphicsTest
{
protected:
    // A failed ASSERT can leave a test between push and pop, so whatever is still stacked is
    // popped here. This and the release of the surfaces come before the base fixture's own
    // teardown.
    void TearDown() override
    {
        while (GetRenderTargetStackDepth() > 0)
            PopRenderTarget();
        ReleaseRenderSurfaces();
        GraphicsTest::HeadlessGraphicsTest::TearDown();
    }

    // A null image stands for the window. The flag is compared too, since a pop that restored only
    // the target would draw with the wrong projection.
    static void ExpectTarget(const ImageBase* image, bool useScreenProjection)
    {
        ImageBase* current = nullptr;
        bool flag = true;
        g_GraphicsManager.GetRenderTarget(current, flag);
        EXPECT_EQ(current, image);
        EXPECT_EQ(flag, useScreenProjection);
    }
};

TEST_F(GraphicsRenderTargetTest, NestedPassesRestoreTheirTargets)
{
    std::vector<ProceduralImageHandle> targets;
    for (int i = 0; i < 17; ++i)
        targets.push_back(MakeImage(nullptr, 16));

    CapturedLog log;
    // Each push saves what the step before had bound: the first saves the window, the second
    // targets[0] and the 17th targets[15]. The overflow message appears on the way, yet all 17
    // entries are kept and come back below.
    for (int i = 0; i < 17; ++i)
    {
        PushRenderTarget();
        g_GraphicsManager.SetRenderTarget(targets[i].Get(), i % 2 == 0);
    }
    EXPECT_TRUE(log.Contains("PushRenderTarget: stack overflow!\n"));
    EXPECT_EQ(GetRenderTargetStackDepth(), 17u);

    PopRenderTarget();
    ExpectTarget(targets[15].Get(), false); // the 16th target with its own projection
    // One pop is done already; 15 more go from targets[14] down to targets[0], and the last one
    // returns to the window.
    for (int i = 0; i < 15; ++i)
        PopRenderTarget();
    ExpectTarget(targets[0].Get(), true);
    PopRenderTarget();
    ExpectTarget(nullptr, true);
    EXPECT_FLOAT_EQ(g_GraphicsManager.GetTransform()[5], -2.0f / 270.0f) << "the window's game projection";
}

TEST_F(GraphicsRenderTargetTest, PoppingAnEmptyStackKeepsTheTarget)
{
    ProceduralImageHandle target = MakeImage(nullptr, 16);
    g_GraphicsManager.SetRenderTarget(target.Get(), false);
    CapturedLog log;
    PopRenderTarget();
    EXPECT_TRUE(log.Contains("PopRenderTarget: stack is empty!\n"));
    ExpectTarget(target.Get(), false);
    // The handle goes away with this test, so the manager is turned back to the window first.
    g_GraphicsManager.ResetRenderTarget();
}

// A target wider than high, so a swapped side shows.
TEST_F(GraphicsRenderTargetTest, TheTargetSizeIsTheTargetsOwnOrElseTheWindows)
{
    EXPECT_EQ(g_GraphicsManager.GetRenderTargetWidth(), g_GraphicsManager.GetWidth());
    EXPECT_EQ(g_GraphicsManager.GetRenderTargetHeight(), g_GraphicsManager.GetHeight());
    ProceduralImageHandle target = g_ImageManager.CreateProceduralImage(64, 16, nullptr, GraphicsTest::kWhite);
    g_GraphicsManager.SetRenderTarget(target.Get(), false);
    EXPECT_EQ(g_GraphicsManager.GetRenderTargetWidth(), 64);
    EXPECT_EQ(g_GraphicsManager.GetRenderTargetHeight(), 16);
    g_GraphicsManager.ResetRenderTarget();
}

TEST_F(GraphicsRenderTargetTest, PresentIntoATargetKeepsTheBuffersUntilTheWindowPresent)
{
    ProceduralImageHandle target = MakeImage(nullptr, 64);
    ProceduralImageHandle sprite = MakeImage("Sprite");
    g_GraphicsManager.SetRenderTarget(target.Get(), false);
    g_GraphicsManager.BeginFrame();
    sprite->RenderDest(Quad(1.0f, 1.0f, 9.0f, 9.0f), GraphicsTest::kWhite);
    g_GraphicsManager.Present();
    ASSERT_EQ(sprite->GetOpaqueBatchCount(), 1u);
    // The quad's four vertices are still counted after the target's Present, but none is pending.
    // Only the window's Present, below, sets the count back to zero.
    EXPECT_EQ(sprite->GetOpaqueBatch(0)->Vertices.GetCount(), 4u);
    EXPECT_EQ(sprite->GetOpaqueBatch(0)->Vertices.GetPending(), 0u);

    g_GraphicsManager.ResetRenderTarget();
    g_GraphicsManager.Present();
    EXPECT_EQ(sprite->GetOpaqueBatch(0)->Vertices.GetCount(), 0u);
}

TEST_F(GraphicsRenderTargetTest, SurfacesAreMadeOnceAndBloomOnlyWhenEnabled)
{
    // These globals give the surfaces their size, so they are set before the first
    // CreateRenderSurfaces.
    RenderTargetWidth = 320;
    RenderTargetHeight = 180;
    CreateRenderSurfaces(false);
    EXPECT_EQ(g_BloomSurface.Get(), nullptr);
    const ProceduralImageHandle* surfaces[] = {&g_PixelationSurface, &g_OldTVSurface, &g_HallucinationSurface,
                                               &g_HallucinationSnapshot};
    const char* names[] = {"Pixelation Surface", "Old TV Surface", "Hallucination Surface", "Hallucination Snapshot"};
    for (int i = 0; i < 4; ++i)
    {
        ProceduralImageBase* surface = surfaces[i]->Get();
        ASSERT_NE(surface, nullptr) << names[i];
        EXPECT_STREQ(surface->GetPath(), names[i]);
        EXPECT_EQ(surface->GetWidth(), 320u);
        EXPECT_EQ(surface->GetHeight(), 180u);
        EXPECT_EQ(surface->GetWrapS(), 1);
        EXPECT_EQ(surface->GetTexel(5, 5), Color(1.0f, 1.0f, 1.0f, 1.0f));
    }
    // The layouts differ by surface: 36 + 4 + 16 is 56 bytes a vertex here, against 36 + 4 + 8, or
    // 48, for the bloom surface below.
    EXPECT_EQ(g_PixelationSurface->GetVertexSize(), 36u + 4u + 16u);
    EXPECT_EQ(g_HallucinationSnapshot->GetShaderKind(), ImageBase::SHADER_KIND_TEXTURED);

    // A plain pointer is kept to compare identity: the second call may add the missing bloom
    // surface but must not replace the ones that exist.
    ProceduralImageBase* pixelation = g_PixelationSurface.Get();
    CreateRenderSurfaces(true);
    EXPECT_EQ(g_PixelationSurface.Get(), pixelation) << "existing surfaces stay";
    ASSERT_NE(g_BloomSurface.Get(), nullptr);
    EXPECT_EQ(g_BloomSurface->GetVertexSize(), 36u + 4u + 8u);
}

} // namespace
