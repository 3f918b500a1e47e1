/*
 * Checks that NPCs coloured by the floor read the copy of the backdrop the room took, not the
 * surface as it looks now. The fixture paints a patch, hands the surface to the room and then
 * paints the patch red, so a lookup that reached the live surface would show up as red in the
 * expected colours. The tests then follow the copy from SurfacePixels itself to a champion's tint
 * and to the camouflage of the seeds.
 */
#include <gtest/gtest.h>

#include <utility>

#include "../../engine/GraphicsTestSupport.h"
#include "../entity/EntityWorld.h"
#include "entity/Entity_NPC.h"
#include "room/Room.h"
#include "room/SurfacePixels.h"

namespace {

using namespace ZIRK::Graphics;
using ZIRK::Math::Vector2;

// The graphics manager without a window, started before the world and stopped after it.
struct HeadlessGraphics
{
    HeadlessGraphics()
    {
        // Reset on both ends, so neither the values of an earlier test nor those of this one carry
        // over.
        GraphicsTest::ResetDisplayValues();
        // The image manager is started just when the graphics manager came up. A constructor
        // cannot use ASSERT_TRUE, so the result is kept in Started for the test to check.
        Started = g_GraphicsManager.InitHeadless() && g_ImageManager.Init();
    }
    ~HeadlessGraphics()
    {
        // Shut down in the reverse order of the start.
        g_ImageManager.Shutdown();
        g_GraphicsManager.Shutdown();
        GraphicsTest::ResetDisplayValues();
    }
    bool Started = false;
};

// World (200, 220) lies on floor surface pixel (143, 104): 0.65 surface pixels per unit from
// the floor's corner at world (60, 140), which is drawn 52 pixels into the surface.
constexpr uint32_t kPixelX = 143;
// Worked out: (200 - 60) * 0.65 + 52 = 143 and (220 - 140) * 0.65 + 52 = 104.
constexpr uint32_t kPixelY = 104;
// Red, green and blue all differ, so swapped components would be noticed.
const Color kPainted(0.2f, 0.4f, 0.6f, 1.0f);
const Color kRepainted(1.0f, 0.0f, 0.0f, 1.0f);

class NpcFloorColorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_graphics.Started);
        m_floor = g_ImageManager.CreateProceduralImage(780, 468, "Test Floor", Color(1, 1, 1, 1));
        ASSERT_TRUE(m_floor);
        Paint(kPainted);
        m_world.GetGame().GetRoom()->View().SetBackdropSurfaces(m_floor, m_floor);
        // Painted over after the room took its copy: what the NPCs see must not change.
        Paint(kRepainted);
    }
    // Takes the surfaces away from the room while the image manager is still running.
    void TearDown() override { m_world.GetGame().GetRoom()->View().SetBackdropSurfaces({}, {}); }

    // A block around the pixel, so that an NPC that drifts a little still stands on it.
    void Paint(const Color& color)
    {
        // Six pixels each way is about 9 world units at 0.65 pixels per unit, which is how far an
        // NPC may drift.
        for (uint32_t y = kPixelY - 6; y <= kPixelY + 6; ++y)
            for (uint32_t x = kPixelX - 6; x <= kPixelX + 6; ++x)
                m_floor->SetTexel(x, y, color.R, color.G, color.B, color.A);
    }

    Entity_NPC* SpawnReady(int32_t type)
    {
        auto* npc = dynamic_cast<Entity_NPC*>(m_world.Spawn(type, 0, Vector2(200, 220)));
        if (npc == nullptr)
            return nullptr;
        // No update runs here, unlike in a plain ready NPC, so the tests see the effect of the
        // very first one.
        npc->ClearEntityFlags(EntityFlag::Appearing);
        return npc;
    }

    // The order of these members matters: they are destroyed from the last to the first, so the
    // floor handle and the world are gone before the graphics shut down.
    HeadlessGraphics m_graphics;
    EntityWorld m_world;
    ProceduralImageHandle m_floor;
};

TEST(SurfacePixelsTest, KeepsThePixelsAsReadAndRefusesOutsideLookups)
{
    HeadlessGraphics graphics;
    ASSERT_TRUE(graphics.Started);
    ProceduralImageHandle surface = g_ImageManager.CreateProceduralImage(20, 10, "Copied", Color(1, 1, 1, 1));
    ASSERT_TRUE(surface);
    // The last pixel of a 20 by 10 surface, so the lookups at x 20 and y 10 below are the first
    // ones outside.
    surface->SetTexel(19, 9, 0.0f, 0.2f, 0.4f, 1.0f);
    SurfacePixels copy;
    ASSERT_TRUE(copy.ReadFrom(surface.Get()));
    surface->SetTexel(19, 9, 1.0f, 0.0f, 0.0f, 1.0f);

    Color pixel;
    ASSERT_TRUE(copy.GetPixel(19, 9, pixel));
    EXPECT_NEAR(pixel.G, 0.2f, 0.01f) << "the copy, not the surface painted since";
    EXPECT_NEAR(pixel.B, 0.4f, 0.01f);
    for (const auto& [x, y] : {std::pair{20, 0}, std::pair{0, 10}, std::pair{-1, 0}, std::pair{0, -1}})
        EXPECT_FALSE(copy.GetPixel(x, y, pixel)) << x << "," << y;
    EXPECT_FALSE(copy.ReadFrom(nullptr));
    // Pixel (0, 0) was inside the earlier copy, so its refusal shows that the failed read dropped
    // the old pixels too.
    EXPECT_FALSE(copy.GetPixel(0, 0, pixel)) << "a failed read leaves nothing to look up";
}

TEST_F(NpcFloorColorTest, AFloorColouredChampionTakesItsTintFromTheRoomsCopy)
{
    Entity_NPC* npc = SpawnReady(10);
    ASSERT_NE(npc, nullptr);
    ASSERT_TRUE(npc->Morph(10, 0, 0, 14));
    const float painted[4] = {kPainted.R, kPainted.G, kPainted.B, kPainted.A};
    float tint[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    for (int frame = 0; frame < 3; ++frame)
    {
        // Repeats the expected easing: each update moves the tint 30% of the way to nine tenths of
        // the floor colour. Red heads for 0.18 and goes 1, 0.754, 0.582, 0.461; with the repainted
        // floor it would still be at 0.934.
        for (int i = 0; i < 4; ++i)
            tint[i] += (painted[i] * 0.9f - tint[i]) * 0.3f;
        npc->Update();
    }
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(npc->GetSprite().Color.Tint[i], tint[i], 0.01f) << "component " << i;
}

TEST_F(NpcFloorColorTest, TheCamouflageSeedsShadeNewNpcsWithTheFloor)
{
    for (const int32_t seed : {4, 6})
    {
        // The seed is set before the spawn, so the NPC is new under it, and removed at the end of
        // the pass, so that 6 is tested without 4.
        m_world.GetGame().GetSeeds().AddSeedEffect(seed);
        ASSERT_TRUE(m_world.GetGame().HasSeedEffect(seed));
        Entity_NPC* npc = SpawnReady(37);
        ASSERT_NE(npc, nullptr);
        npc->Update();
        const ColorMod& camouflage = npc->GetCamouflageColor();
        EXPECT_FLOAT_EQ(camouflage.Tint[3], 0.7f) << seed;
        // Nine tenths of the painted colour gives 0.18, 0.36 and 0.54; the red surface would give
        // 0.9, 0 and 0.
        EXPECT_NEAR(camouflage.Offset[0], 0.9f * kPainted.R, 0.01f) << seed;
        EXPECT_NEAR(camouflage.Offset[1], 0.9f * kPainted.G, 0.01f) << seed;
        EXPECT_NEAR(camouflage.Offset[2], 0.9f * kPainted.B, 0.01f) << seed;
        const ColorMod& shown = npc->GetSprite().Color;
        EXPECT_FLOAT_EQ(shown.Tint[0], 0.02f) << "the body is drawn near black, the floor comes from the offset";
        EXPECT_FLOAT_EQ(shown.Tint[3], 1.0f);
        EXPECT_NEAR(shown.Offset[2], 0.9f * kPainted.B, 0.01f) << seed;
        npc->Remove();
        m_world.Step();
        m_world.GetGame().GetSeeds().RemoveSeedEffect(seed);
    }
}

} // namespace
