/*
 * Runs decals through a world step and checks three things: which surface each one was drawn into,
 * whether it was updated, and whether it outlived the step. The decals write what they saw into a
 * vector shared with the fixture. The quads they queue show up in the graphics manager's draw
 * count, so a test can compare targets with flushes. The world's list only gets raw pointers. The
 * fixture owns the decals, which is why a retired one can still be asked for its state.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "EntityWorld.h"
#include "Graphics/ImageManager.h"
#include "Graphics/PC/Manager.h"
#include "Graphics/ProceduralImageBase.h"
#include "Graphics/RenderTargetStack.h"
#include "entity/Entity_Dummy.h"

namespace {

using namespace ZIRK::Graphics;
using ZIRK::Math::Vector2;

// What the graphics manager was drawing into when the entity was drawn.
struct Drawing
{
    const ImageBase* Target;
    bool ScreenProjection;
    Vector2 Offset;
    BlendMode Blend;
};

// A dummy that notes every drawing and queues one quad of the given image each time.
class StampedDummy : public Entity_Dummy
{
public:
    StampedDummy(ImageBase& ink, std::vector<Drawing>& drawings) : m_ink(ink), m_drawings(drawings) {}
    void Update() override
    {
        // Counted apart from the drawings, because a decal can be drawn in a step in which it is
        // not updated.
        ++Updates;
        Entity_Dummy::Update();
    }
    void Render(const Vector2& offset) override
    {
        // The target, projection and blend mode are read from the manager at the moment of the
        // call, since Render is handed nothing but the offset.
        m_drawings.push_back({g_GraphicsManager.GetRenderTargetImage(), g_GraphicsManager.GetUseScreenProjection(),
                              offset, g_GraphicsManager.GetBlendMode()});
        // Without a queued quad there would be nothing to flush, and the draw count could not show
        // that a surface was drawn.
        m_ink.RenderDest(Quad(0, 0, 4, 4), Color(1, 1, 1, 1));
    }

    int Updates = 0;

private:
    ImageBase& m_ink;
    std::vector<Drawing>& m_drawings;
};

// Decal entities drawn into the room's floor and wall surfaces by the list's update, over a
// headless graphics manager that queues quads and counts the draws of every flush.
class SurfaceStampingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure here makes gtest skip the test body but still run TearDown.
        ASSERT_TRUE(g_GraphicsManager.InitHeadless());
        ASSERT_TRUE(g_ImageManager.Init());
        g_GraphicsManager.BeginFrame();
        m_world = std::make_unique<EntityWorld>();
        m_floor = g_ImageManager.CreateProceduralImage(780, 468, "Floor Surface", Color(1, 1, 1, 1));
        m_wall = g_ImageManager.CreateProceduralImage(780, 468, "Wall Surface", Color(1, 1, 1, 1));
        m_ink = g_ImageManager.CreateProceduralImage(8, 8, "Ink", Color(1, 1, 1, 1));
        ASSERT_TRUE(m_floor && m_wall && m_ink);
        // Keeps the update list from running empty.
        m_world->Spawn(10);
    }
    void TearDown() override
    {
        // Goes backwards through SetUp: entities before the world that lists them, image handles
        // before the image manager, and that before the graphics manager.
        m_entities.clear();
        m_world.reset();
        m_floor = ProceduralImageHandle();
        m_wall = ProceduralImageHandle();
        m_ink = ProceduralImageHandle();
        g_ImageManager.Shutdown();
        g_GraphicsManager.Shutdown();
    }

    StampedDummy& Decal(uint64_t flags)
    {
        // Held by unique_ptr so that a decal keeps its address when the vector grows; the list and
        // the returned reference both rely on it.
        m_entities.push_back(std::make_unique<StampedDummy>(*m_ink, m_drawings));
        StampedDummy& dummy = *m_entities.back();
        // The last argument is the number of decals so far: 1 for the first, 2 for the next, never
        // 0.
        dummy.Init(1000, 0, 0, static_cast<uint32_t>(m_entities.size()));
        dummy.AddEntityFlags(flags);
        m_world->List().Add(&dummy);
        return dummy;
    }

    std::unique_ptr<EntityWorld> m_world;
    ProceduralImageHandle m_floor;
    ProceduralImageHandle m_wall;
    ProceduralImageHandle m_ink;
    std::vector<Drawing> m_drawings;
    std::vector<std::unique_ptr<StampedDummy>> m_entities;
};

TEST_F(SurfaceStampingTest, DecalsAreDrawnIntoTheirSurfaceAtTheRoomOriginThenRetiredUnlessKept)
{
    const uint64_t floor = static_cast<uint64_t>(EntityFlag::FloorDecal);
    const uint64_t wall = static_cast<uint64_t>(EntityFlag::WallDecal);
    const uint64_t keep = static_cast<uint64_t>(EntityFlag::KeepAfterDecal);
    struct Case
    {
        const char* name;
        uint64_t flags;
        bool intoFloor;
        bool intoWall;
        bool kept;
        bool updated;
    };
    // A decal with both flags is drawn twice, floor first, and is treated like a floor decal
    // otherwise: only the rows without the floor flag expect an update.
    const Case cases[] = {
        {"floor", floor, true, false, false, false},
        {"wall", wall, false, true, false, true},
        {"floor, kept", floor | keep, true, false, true, false},
        {"wall, kept", wall | keep, false, true, true, true},
        {"floor and wall", floor | wall, true, true, false, false},
    };
    // The room's surfaces start at ((480 - 338) / 2 - 52, (270 - 182) / 2 - 52) on the screen.
    const Vector2 origin(-19, 8);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_world->GetGame().GetRoom()->View().SetBackdropSurfaces(m_floor, m_wall);
        m_drawings.clear();
        StampedDummy& decal = Decal(c.flags);
        // The draw count compared below has to cover this case alone.
        g_GraphicsManager.BeginFrame();
        m_world->Step();

        std::vector<const ImageBase*> targets;
        for (const Drawing& drawing : m_drawings)
        {
            targets.push_back(drawing.Target);
            EXPECT_FALSE(drawing.ScreenProjection) << "laid out in the surface's own pixels";
            // The surface's corner lies at (71 - 52, 44 - 52) = (19, -8) on the screen; the offset
            // is its negative, which turns a screen position into a pixel of the surface.
            EXPECT_EQ(drawing.Offset, origin);
            EXPECT_EQ(drawing.Blend, BlendMode(BlendMode::MODE_ALPHA, false));
        }
        std::vector<const ImageBase*> expected;
        if (c.intoFloor)
            expected.push_back(m_floor.Get());
        if (c.intoWall)
            expected.push_back(m_wall.Get());
        // Comparing whole vectors checks the order and the number of drawings as well as the
        // targets.
        EXPECT_EQ(targets, expected);
        EXPECT_EQ(g_GraphicsManager.GetDrawCallCount(), expected.size()) << "each surface's batch is flushed";
        EXPECT_EQ(decal.Exists(), c.kept);
        EXPECT_EQ(m_world->List().GetRenderList().Contains(&decal), c.kept);
        EXPECT_EQ(decal.Updates, c.updated ? 1 : 0);
        EXPECT_EQ(g_GraphicsManager.GetRenderTargetImage(), nullptr) << "the window is the target again";
        EXPECT_EQ(GetRenderTargetStackDepth(), 0u);
        // A kept decal would be drawn again in the next case, so it is removed and one more step
        // is run before going on.
        decal.Remove();
        m_world->Step();
    }
}

TEST_F(SurfaceStampingTest, ARoomWithoutSurfacesDrawsNothingButStillRetiresTheDecals)
{
    // SetBackdropSurfaces is not called in this test, so there is no surface to draw into; one
    // step must still take both decals out of the list.
    StampedDummy& floorDecal = Decal(static_cast<uint64_t>(EntityFlag::FloorDecal));
    StampedDummy& wallDecal = Decal(static_cast<uint64_t>(EntityFlag::WallDecal));
    m_world->Step();
    EXPECT_TRUE(m_drawings.empty());
    EXPECT_FALSE(floorDecal.Exists());
    EXPECT_FALSE(wallDecal.Exists());
    EXPECT_FALSE(floorDecal.IsInList());
    EXPECT_EQ(GetRenderTargetStackDepth(), 0u);
}

} // namespace
