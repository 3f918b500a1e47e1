/*
 * Renders single tears and reads back which image sheets were queued, and in what order, or where
 * the tear was last drawn. Each test brings up the graphics manager, then the image manager, opens
 * a frame and only then builds the world; teardown runs the other way. The tests compare
 * DrawnSheets with sheets looked up by path, so an overlay drawn in the wrong layer shows up as a
 * wrong order.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Graphics/ImageBase.h"
#include "Graphics/ImageManager.h"
#include "Graphics/PC/Manager.h"
#include "TearWorld.h"
#include "FlagBit.h"

namespace {

using namespace ZIRK::Graphics;
using ZIRK::Math::Vector2;

// Tears drawn through a headless graphics manager, where quads are queued in drawing order
// but not drawn.
class TearRenderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(g_GraphicsManager.InitHeadless());
        ASSERT_TRUE(g_ImageManager.Init());
        g_GraphicsManager.BeginFrame();
        m_world = std::make_unique<TearWorld>();
    }
    void TearDown() override
    {
        // The world goes first, while the managers that its entities' images come from are still
        // up.
        m_world.reset();
        g_ImageManager.Shutdown();
        g_GraphicsManager.Shutdown();
    }

    // The sheets of the queued batches in order, each named once per run of batches.
    static std::vector<const ImageBase*> DrawnSheets()
    {
        std::vector<const ImageBase*> sheets;
        for (size_t i = 0; i < g_ImageManager.GetOrderedCount(); ++i)
        {
            const ImageBase* image = g_ImageManager.GetOrderedImage(i);
            // Only neighbours are merged: batches A, A, B, A give A, B, A, so a sheet that is
            // returned to later is still seen.
            if (sheets.empty() || sheets.back() != image)
                sheets.push_back(image);
        }
        return sheets;
    }

    // Held by pointer because a plain member would be built before SetUp and destroyed after
    // TearDown, outside the managers' lifetime.
    std::unique_ptr<TearWorld> m_world;
};

TEST_F(TearRenderTest, TheHaloLiesUnderTheTearAndTheEffectAndGlowOverIt)
{
    Entity_Tear* tear = m_world->SpawnTear(0, Vector2(320, 280));
    tear->SetTearFlags(Flag(32) | Flag(53));
    tear->SetDeadEyeIntensity(0.5f);
    tear->ResetSpriteScale();
    const ImageHandle halo = g_ImageManager.FindImage("gfx/tear_halo.png");
    const ImageHandle body = g_ImageManager.FindImage("gfx/weapons/droplet.png");
    const ImageHandle effect = g_ImageManager.FindImage("gfx/tear_effects.png");
    const ImageHandle glow = g_ImageManager.FindImage("gfx/tear_deadeye.png");
    // The lookups are checked before they are used, as a null sheet in the expected list would
    // make the comparison meaningless.
    ASSERT_NE(halo.Get(), nullptr);
    ASSERT_NE(body.Get(), nullptr);
    ASSERT_NE(effect.Get(), nullptr);
    ASSERT_NE(glow.Get(), nullptr);

    tear->Render(Vector2());
    const std::vector<const ImageBase*> expected = {halo.Get(), body.Get(), effect.Get(), glow.Get()};
    EXPECT_EQ(DrawnSheets(), expected);
}

TEST_F(TearRenderTest, WithoutTheirFlagsTheLoadedOverlaysAreNotDrawn)
{
    Entity_Tear* tear = m_world->SpawnTear(0, Vector2(320, 280));
    tear->SetTearFlags(Flag(32) | Flag(53));
    // Setting the flags and then clearing them separates having an overlay's sheet from drawing
    // it: only the flags held at render time may count.
    tear->SetTearFlags(0);
    tear->ResetSpriteScale();
    tear->Render(Vector2());
    const ImageHandle body = g_ImageManager.FindImage("gfx/weapons/droplet.png");
    const std::vector<const ImageBase*> expected = {body.Get()};
    EXPECT_EQ(DrawnSheets(), expected);
}

TEST_F(TearRenderTest, AnInvisibleTearDrawsNothing)
{
    Entity_Tear* tear = m_world->SpawnTear(0, Vector2(320, 280));
    tear->SetTearFlags(Flag(32) | Flag(37));
    // The flags stay set, so the empty queue is owed to Visible alone.
    tear->Visible = false;
    tear->Render(Vector2());
    EXPECT_TRUE(DrawnSheets().empty());
}

TEST_F(TearRenderTest, TheRenderPositionIsTheRoomViewOfThePoint)
{
    Entity_Tear* tear = m_world->SpawnTear(0, Vector2(60, 140));
    // The tear's own offset is cleared so that its height does not shift the result.
    tear->PositionOffset = Vector2();
    tear->Render(Vector2());
    EXPECT_EQ(tear->GetLastRenderPosition(), Vector2(71, 44));
    // The argument is added after the conversion to the view: 71 + 3 = 74 and 44 - 2 = 42.
    tear->Render(Vector2(3, -2));
    EXPECT_EQ(tear->GetLastRenderPosition(), Vector2(74, 42)) << "the offset is added";
}

} // namespace
