/*
 * Checks the order, placement and strength of what a room draws, mostly by matching the text log
 * of a headless frame. RenderFrame repaints the room for a type, runs the shadow and light pass
 * and then the room pass, and returns the log. Tests change the view, descriptor, level or
 * shockwave rings before calling it, and those changes last, so later steps of a test build on
 * earlier ones. The level's stage chooses the backdrop, while Rendering.Stage is set separately
 * and steers lighting and caustics. Where text is not enough, ProgramValues reads shader values
 * from the queued quads.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "AllocationCounter.h"
#include "BuildDir.h"
#include "Filesys/FileManager.h"
#include "Graphics/Batch.h"
#include "Graphics/ImageManager.h"
#include "Graphics/PC/PostEffectShaders.h"
#include "Graphics/PC/Manager.h"
#include "Graphics/RenderTargetStack.h"
#include "Graphics/ShapeRenderer.h"
#include "RequireContent.h"
#include "animation/AnmCache.h"
#include "core/WindowLayout.h"
#include "level/Level.h"
#include "level/RoomDescriptor.h"
#include "pickups/Entity_Effect.h"
#include "room/Room.h"
#include "room/RoomSurfaces.h"
#include "room/RoomDrawLog.h"

namespace {

using namespace ZIRK::Graphics;
using ZIRK::Math::Vector2;

// The room passes over a headless graphics manager with the bundled backdrops, recorded.
class RoomRenderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Taken before the first step that can fail or skip, since TearDown restores the screen
        // size in either case.
        m_savedScreen = Vector2(ScreenWidth, ScreenHeight);
        ScreenWidth = 480.0f;
        ScreenHeight = 270.0f;
        ASSERT_TRUE(g_GraphicsManager.InitHeadless());
        ASSERT_TRUE(g_ImageManager.Init());
        ASSERT_TRUE(g_ShapeRenderer.Init());
        ZIRK::Filesys::g_FileManager.Clear();
        ZIRK::Filesys::g_FileManager.SetResourceRoot((BuildDir() + "/resources/").c_str());
        SKIP_UNLESS_BUILT(ZIRK::Filesys::g_FileManager.Exists("gfx/backdrop/01_cellar.png"), "built backdrop pictures");
        m_room = new Room();
        m_level.SetCurrentRoom(m_room);
        m_level.SetStage(1, 0);
        // The descriptor keeps a pointer to the layout member, so a test can edit m_layout later
        // and the next RenderFrame works with the new values.
        m_descriptor.Data = &m_layout;
        m_descriptor.DecorationSeed = 1234;
        m_room->SetDescriptor(&m_descriptor);
        // A new room's two shockwave rings run for their first frames; these have run out.
        ShockwaveParams finished;
        finished.Age = finished.LifeSpan;
        m_room->SetShockwaveParam(0, finished);
        m_room->SetShockwaveParam(1, finished);
    }
    void TearDown() override
    {
        RoomDrawLog::Attach(nullptr);
        // The room leaves the level before the caches and graphics are shut down, and while the
        // light, layout and descriptor members still exist.
        m_level.SetCurrentRoom(nullptr);
        // The grid kinds' sheets go before the graphics they live in.
        g_AnmCache.Shutdown();
        ZIRK::Filesys::g_FileManager.Clear();
        g_ShapeRenderer.Release();
        g_ImageManager.Shutdown();
        g_GraphicsManager.Shutdown();
        ScreenWidth = m_savedScreen.X;
        ScreenHeight = m_savedScreen.Y;
    }

    // The room of that type painted on the level, then one frame of both passes, recorded.
    std::string RenderFrame(int roomType)
    {
        // The type is written to both the room and its layout before InitBackdrop, which picks the
        // backdrop anew on each call. That is why a changed level stage takes effect at the next
        // RenderFrame.
        m_room->Type = roomType;
        m_layout.Type = roomType;
        m_room->View().InitBackdrop(m_level, false, false);
        RoomDrawLog log;
        RoomDrawLog::Attach(&log);
        // The depth is compared with its value before the passes, not with zero, so the check
        // holds whatever was on the stack already. Nothing is presented here, which leaves the
        // frame's quads queued for ProgramValues.
        const size_t depth = GetRenderTargetStackDepth();
        m_room->View().RenderShadowAndLightSurfaces();
        m_room->Render();
        EXPECT_EQ(GetRenderTargetStackDepth(), depth) << "every push is popped within the pass";
        RoomDrawLog::Attach(nullptr);
        return log.Text;
    }

    // Outlives the room whose list holds it.
    Entity_Effect m_light;
    Vector2 m_savedScreen;
    Level m_level;
    Room* m_room = nullptr;
    RoomConfig::Room m_layout;
    RoomDescriptor m_descriptor;
};

TEST_F(RoomRenderTest, DrawsTheLayersOfAPlainRoomInOrder)
{
    // The room's inner area is 338 x 182 points with 52 of wall on each side, hence 442 x 286,
    // placed at (480 - 338) / 2 - 52 = 19 and (270 - 182) / 2 - 52 = -8. The grid lines carry
    // hexadecimal bit sets of kinds: 2, 70080 and fffffffffff8ff7d share no bit and together cover
    // all 64, so each kind is drawn in exactly one step.
    EXPECT_EQ(RenderFrame(1), "push shadows\n"
                              "pop shadows\n"
                              "push light map\n"
                              "pop light map\n"
                              "floor surface\n"
                              "grid 2\n"
                              "entities below 5000\n"
                              "mask 19,-8 442x286\n"
                              "walls\n"
                              "strip 0,0 to 52,286\n"
                              "strip 390,0 to 442,286\n"
                              "strip 52,0 to 390,52\n"
                              "strip 52,234 to 390,286\n"
                              "grid 70080\n"
                              "entities below 10000\n"
                              "shading\n"
                              "shadows\n"
                              "grid fffffffffff8ff7d\n"
                              "entities by rows\n"
                              "lighting composite alpha 0.30\n");
    EXPECT_EQ(m_room->GetBackdropType(), 1);
}

TEST_F(RoomRenderTest, GridEntitiesAreDrawnInTheStepOfTheirKind)
{
    // Cell 74 is row 4, column 14 of a grid 15 wide. The door there belongs to the 70080 step and
    // is drawn before the low entities, while the poop in cell 20 falls to the last step, after
    // the shadows.
    ASSERT_TRUE(m_room->SpawnDoor(2, 4 * 15 + 14));
    ASSERT_TRUE(m_room->SpawnGridEntity(20, GridEntityType::Poop, 0, 5, 0));
    const std::string frame = RenderFrame(1);
    EXPECT_NE(frame.find("grid 70080\ncell 74\nentities below 10000\n"), std::string::npos) << frame;
    EXPECT_NE(frame.find("grid fffffffffff8ff7d\ncell 20\nentities by rows\n"), std::string::npos) << frame;
    EXPECT_NE(frame.find("grid 2\nentities below 5000\n"), std::string::npos) << "no decoration to draw";
}

TEST_F(RoomRenderTest, ANewScreenSizeRemakesTheScreenSizedSurfacesAndMovesTheRoom)
{
    // The fixture restores only the screen size, so this test saves and puts back the render
    // target size itself.
    const uint32_t savedWidth = RenderTargetWidth;
    const uint32_t savedHeight = RenderTargetHeight;
    RenderTargetWidth = 960;
    RenderTargetHeight = 540;
    RenderFrame(1);
    // The pointer is read again after the second frame: the RoomSurfaces object stays the same
    // while the images in it are remade. Shadow follows the screen size and FloorWater the render
    // target size, here twice as large.
    const RoomSurfaces* surfaces = m_room->View().GetSurfaces();
    ASSERT_NE(surfaces, nullptr);
    EXPECT_EQ(surfaces->Shadow->GetWidth(), 480u);
    EXPECT_EQ(surfaces->FloorWater->GetWidth(), 960u);
    EXPECT_EQ(m_room->View().GetRenderSurfaceTopLeft(), Vector2(19.0f, -8.0f));

    ScreenWidth = 640.0f;
    ScreenHeight = 360.0f;
    RenderTargetWidth = 1280;
    RenderTargetHeight = 720;
    const std::string frame = RenderFrame(1);
    EXPECT_EQ(surfaces->Shadow->GetWidth(), 640u);
    EXPECT_EQ(surfaces->Shadow->GetHeight(), 360u);
    EXPECT_EQ(surfaces->FloorWater->GetWidth(), 1280u);
    EXPECT_EQ(surfaces->FloorWater->GetHeight(), 720u);
    // (640 - 338) / 2 - 52 and (360 - 182) / 2 - 52.
    EXPECT_EQ(m_room->View().GetRenderSurfaceTopLeft(), Vector2(99.0f, 37.0f));
    EXPECT_NE(frame.find("mask 99,37 442x286\n"), std::string::npos) << frame;
    RenderTargetWidth = savedWidth;
    RenderTargetHeight = savedHeight;
}

TEST_F(RoomRenderTest, WaterRedirectsTheFloorLayersIntoTheWaterSurface)
{
    m_room->View().WaterAmount = 0.5f;
    const std::string water = RenderFrame(1);
    // The 70080 step is split in two when the water has its own surface: 60080 is drawn into it
    // with the floor, and 10000, the doors, waits until after the walls. The surface is then laid
    // down as one quad before the mask.
    EXPECT_NE(water.find("push water\nfloor surface\ngrid 2\nentities below 5000\ngrid 60080\npop water\n"
                         "water quad white\nmask"),
              std::string::npos)
        << water;
    EXPECT_NE(water.find("390,286\ncaustics 4 bands alpha 0.00\ngrid 10000\n"), std::string::npos) << "only doors are left for later";

    // The water amount stays at 0.5, so the caustics remain although the surface is gone, and the
    // grid step is whole again.
    m_room->View().Rendering.WaterSurface = false;
    const std::string plain = RenderFrame(1);
    EXPECT_EQ(plain.find("water"), std::string::npos);
    EXPECT_NE(plain.find("390,286\ncaustics 4 bands alpha 0.00\ngrid 70080\n"), std::string::npos);

    // The red-only water of the blood backdrop.
    m_room->View().Rendering.WaterSurface = true;
    m_level.SetStage(8, 2);
    EXPECT_NE(RenderFrame(1).find("water quad red"), std::string::npos);
}

// The last floats of the first vertex of the queued quad of that image, drawn by that
// program, blended (in order) or opaque (in the image's own batches).
std::vector<float> ProgramValues(const ImageBase* image, const Shader* program, size_t count)
{
    // Ordered batches of the image come first and its opaque ones after them, so a blended quad
    // wins when both kinds would match.
    std::vector<const Batch*> batches;
    for (size_t i = 0; i < g_ImageManager.GetOrderedCount(); ++i)
        if (g_ImageManager.GetOrderedImage(i) == image)
            batches.push_back(g_ImageManager.GetOrderedBatch(i));
    for (size_t i = 0; i < image->GetOpaqueBatchCount(); ++i)
        batches.push_back(image->GetOpaqueBatch(i));
    for (const Batch* batch : batches)
    {
        // Fewer than four vertices cannot be a quad, and At(0) needs at least one vertex to exist.
        if (batch->Program != program || batch->Vertices.GetCount() < 4)
            continue;
        // The vertex is read as a plain row of floats with the program's values at its end, so the
        // last count of them are copied. count must not exceed the floats in one vertex.
        const float* vertex = reinterpret_cast<const float*>(batch->Vertices.At(0));
        const size_t floats = image->GetVertexSize() / sizeof(float);
        return std::vector<float>(vertex + floats - count, vertex + floats);
    }
    // An empty result means that no such quad was queued; callers assert on the size before they
    // index into it.
    return {};
}

TEST_F(RoomRenderTest, TheWaterAndShockwaveProgramsTakeTheRoomsValuesOnTheirQuads)
{
    m_room->View().WaterAmount = 0.5f;
    RenderFrame(1);
    const RoomSurfaces* surfaces = m_room->View().GetSurfaces();
    ASSERT_NE(surfaces, nullptr);
    ASSERT_TRUE(surfaces->Shockwave) << "switched on by default";

    const ImageBase& water = *surfaces->FloorWater;
    // The expected values are divided by the size of the texture, not of the picture on it, since
    // the two can differ.
    const float waterWidth = static_cast<float>(water.GetTextureWidth());
    const float waterHeight = static_cast<float>(water.GetTextureHeight());
    const std::vector<float> values = ProgramValues(&water, &g_WaterSurfaceShader, 10);
    ASSERT_EQ(values.size(), 10u);
    EXPECT_FLOAT_EQ(values[1], 0.5f) << "the amount";
    EXPECT_FLOAT_EQ(values[2], waterWidth / waterHeight);
    EXPECT_FLOAT_EQ(values[3], 1.0f) << "one pixel a point";
    // The room's top-left corner is drawn at (71, 44) on a 480 x 270 screen.
    EXPECT_FLOAT_EQ(values[4], 71.0f / waterWidth);
    EXPECT_FLOAT_EQ(values[5], 44.0f / waterHeight);

    // Ends the first frame before another is drawn, as the second one is read from the queue as
    // well.
    g_GraphicsManager.Present();

    ShockwaveParams ring;
    ring.Position = Vector2(320.0f, 280.0f);
    ring.Time = 0.25f;
    ring.Strength = 0.02f;
    ring.Age = 1;
    ring.LifeSpan = 5;
    m_room->SetShockwaveParam(0, ring);
    RenderFrame(1);
    const ImageBase& shock = *surfaces->Shockwave;
    const float shockWidth = static_cast<float>(shock.GetTextureWidth());
    const float shockHeight = static_cast<float>(shock.GetTextureHeight());
    const std::vector<float> rings = ProgramValues(&shock, &g_ShockwaveShader, 10);
    ASSERT_EQ(rings.size(), 10u);
    // The room's centre is drawn at (240, 135): twice that in surface pixels.
    EXPECT_FLOAT_EQ(rings[0], 480.0f / shockWidth);
    EXPECT_FLOAT_EQ(rings[1], 270.0f / shockHeight);
    EXPECT_FLOAT_EQ(rings[2], 0.25f);
    // The strength fades with age: at 1 of 5 frames 0.474694 of it is left, so 0.02 becomes about
    // 0.0095.
    EXPECT_NEAR(rings[3], 0.02f * (1.0f - 0.525306f), 1e-6f) << "one fifth of the way through";
    // A ring that has run out still fills its place among the values, with a position of -150
    // instead of its own.
    EXPECT_FLOAT_EQ(rings[4], -150.0f) << "the second ring has run out";
    // The inner area of 338 x 182 points against the texture.
    EXPECT_NEAR(rings[8], 0.66015625f * shockWidth / 338.0f, 1e-4f);
    // 0.66015625 is 338 / 512 and 0.35546875 is 182 / 512, so the two expected values come to the
    // texture's width and height divided by 512.
    EXPECT_NEAR(rings[9], 0.35546875f * shockHeight / 182.0f, 1e-4f);
}

TEST_F(RoomRenderTest, CausticsLightTheWallsOfWetRoomsByTheirPits)
{
    // The alphas in this test fit the number of pits over 30, capped at 1: 15 pits give 0.50, 45
    // give 1.00 and a single one 0.03. Pits alone are not enough, as the first frame has 15 of
    // them but neither water nor the water flag.
    m_descriptor.PitsCount = 15;
    EXPECT_EQ(RenderFrame(1).find("caustics"), std::string::npos) << "a dry room";

    m_room->View().WaterAmount = 1.0f;
    EXPECT_NE(RenderFrame(1).find("caustics 4 bands alpha 0.50\n"), std::string::npos);
    m_descriptor.PitsCount = 45;
    m_room->View().Rendering.Caustics = false;
    EXPECT_EQ(RenderFrame(1).find("caustics"), std::string::npos);
    m_room->View().Rendering.Caustics = true;
    EXPECT_NE(RenderFrame(1).find("caustics 4 bands alpha 1.00\n"), std::string::npos);

    // Water pits of the third and fourth floors light the walls without a water surface.
    m_room->View().WaterAmount = 0.0f;
    // The flag stays set for the rest of the test, so from here on only the stage, the wave mode
    // and the number of pits decide. Unlike a room with a water amount, which logs caustics even
    // at alpha 0.00, this case draws none without pits.
    m_descriptor.Flags |= RoomDescriptor::kFlagHasWater;
    m_room->View().Rendering.Stage = 3;
    EXPECT_NE(RenderFrame(1).find("caustics 4 bands"), std::string::npos);
    m_descriptor.PitsCount = 1;
    EXPECT_NE(RenderFrame(1).find("caustics 4 bands alpha 0.03\n"), std::string::npos) << "one pit is enough";
    m_descriptor.PitsCount = 0;
    EXPECT_EQ(RenderFrame(1).find("caustics"), std::string::npos) << "no pit, no light";
    m_descriptor.PitsCount = 45;
    m_room->View().Rendering.Stage = 5;
    EXPECT_EQ(RenderFrame(1).find("caustics"), std::string::npos);
    // In the wave modes the second floor counts as the third.
    m_room->View().Rendering.Stage = 2;
    m_room->View().Rendering.WaveMode = true;
    EXPECT_NE(RenderFrame(1).find("caustics 4 bands"), std::string::npos);

    // The grid is enlarged together with the shape, because shape 9 is the L cut from a 28 x 16
    // room.
    m_room->SetGridSize(28, 16);
    m_layout.Shape = 9;
    EXPECT_NE(RenderFrame(1).find("caustics 6 bands"), std::string::npos) << "an L's outline has six walls";
}

TEST_F(RoomRenderTest, ACrawlSpaceDrawsNoFloorButItsWalls)
{
    // Room type 16 gets backdrop 29 although the level is still on its first stage; the floor is
    // left out and the wall layer stays.
    const std::string draws = RenderFrame(16);
    EXPECT_EQ(m_room->GetBackdropType(), 29);
    EXPECT_EQ(draws.find("floor surface"), std::string::npos);
    EXPECT_NE(draws.find("walls\n"), std::string::npos);
}

TEST_F(RoomRenderTest, ARunningShockwaveRedirectsTheWholePassOnlyWhenSwitchedOn)
{
    ShockwaveParams running;
    // A ring runs while its age is below its life span, so 0 of 5 is running and 5 of 5 is
    // finished. The second slot is used here, which shows that either ring is enough to redirect
    // the pass.
    running.Age = 0;
    running.LifeSpan = 5;
    m_room->SetShockwaveParam(1, running);
    const std::string redirected = RenderFrame(1);
    EXPECT_NE(redirected.find("pop light map\npush shockwave\nfloor surface"), std::string::npos) << redirected;
    // The light map darkens the room in the surface and once more beneath the distortion.
    EXPECT_NE(redirected.find("entities by rows\nlighting composite alpha 0.30\npop shockwave\n"
                              "lighting composite alpha 0.30\nshockwave quad\n"),
              std::string::npos)
        << redirected;

    running.Age = 5;
    m_room->SetShockwaveParam(1, running);
    EXPECT_EQ(RenderFrame(1).find("shockwave"), std::string::npos) << "a finished ring redirects nothing";

    // The ring runs again, so only the switch can explain the missing redirection.
    running.Age = 0;
    m_room->SetShockwaveParam(1, running);
    m_room->View().Rendering.Shockwave = false;
    EXPECT_EQ(RenderFrame(1).find("shockwave"), std::string::npos);
}

TEST_F(RoomRenderTest, TheBrownFloorGoesBeneathTheShockwaveWhenOneRuns)
{
    // A floor without a last boss room (-1) has no record of its own to match.
    m_level.SetStage(6, 3);
    // Both indices are -1 and therefore equal, yet the room must not be taken for the last boss
    // room. With 0 on both sides further down, the same comparison does give backdrop 28.
    m_level.SetLastBossRoomListIndex(-1);
    m_descriptor.ListIndex = -1;
    RenderFrame(5);
    EXPECT_NE(m_room->GetBackdropType(), 28);

    // The last boss room of a wave floor six.
    m_level.SetLastBossRoomListIndex(0);
    m_descriptor.ListIndex = 0;
    const std::string plain = RenderFrame(5);
    // Asserted first because the layers below exist only on this backdrop. Searching backwards
    // from offset 0 can match only at the very start, so the comparison with 0 means that the log
    // begins with this text.
    ASSERT_EQ(m_room->GetBackdropType(), 28);
    EXPECT_EQ(plain.rfind("push shadows\npop shadows\npush light map\npop light map\nbrown floor\nfloor surface", 0), 0u)
        << plain;

    ShockwaveParams running;
    running.LifeSpan = 5;
    m_room->SetShockwaveParam(0, running);
    const std::string redirected = RenderFrame(5);
    EXPECT_NE(redirected.find("pop shockwave\nbrown floor\nlighting composite alpha 0.30\nradial ring 0 frame 0\n"
                              "shockwave quad\n"),
              std::string::npos)
        << redirected;
    // The first and last match are the same one, so the floor is drawn once: it has moved beneath
    // the shockwave quad and is not also drawn before the room.
    EXPECT_EQ(redirected.find("brown floor"), redirected.rfind("brown floor"));
}

TEST_F(RoomRenderTest, WorldPointsMapToSnappedScreenPoints)
{
    // One world unit is 0.65 points and (60, 140) lies at (71, 44). The third case gives 71.65 and
    // 44.65, which snap to the half points 71.5 and 44.5. The scroll is added in screen points,
    // without scaling: 71 - 338 = -267.
    const struct
    {
        Vector2 world;
        Vector2 scroll;
        Vector2 screen;
    } cases[] = {
        {{60.0f, 140.0f}, {0.0f, 0.0f}, {71.0f, 44.0f}},
        {{100.0f, 180.0f}, {0.0f, 0.0f}, {97.0f, 70.0f}},
        {{61.0f, 141.0f}, {0.0f, 0.0f}, {71.5f, 44.5f}},
        {{60.0f, 140.0f}, {-338.0f, 5.0f}, {-267.0f, 49.0f}},
    };
    for (const auto& c : cases)
    {
        m_room->RenderScrollOffset = c.scroll;
        const Vector2 screen = m_room->WorldToScreenPosition(c.world);
        EXPECT_FLOAT_EQ(screen.X, c.screen.X) << c.world.X << "," << c.world.Y;
        EXPECT_FLOAT_EQ(screen.Y, c.screen.Y) << c.world.X << "," << c.world.Y;
    }
}

TEST_F(RoomRenderTest, DebugTextsNameTheRoomAndItsCells)
{
    m_layout.Variant = 42;
    m_layout.Name = "Long Hall";
    m_room->Type = 18;
    m_room->View().Rendering.StageName = "Cellar";
    char text[128];
    m_room->View().FormatDebugText(text, sizeof(text));
    EXPECT_STREQ(text, "Cellar Vemor 42 Long Hall");
    // A name longer than the buffer is cut: 127 characters remain and the last of the 128 bytes
    // holds the terminator.
    m_layout.Name = std::string(300, 'x');
    m_room->View().FormatDebugText(text, sizeof(text));
    EXPECT_EQ(std::strlen(text), 127u);

    const struct
    {
        // The last row lies just past the known types and must give an empty string, not a null
        // pointer.
        int type;
        const char* name;
    } names[] = {{0, "Null"}, {8, "SSecret"}, {11, "Ambush"}, {16, "Dungeon"}, {22, "Market"}, {23, "Exit"}, {24, ""}};
    for (const auto& n : names)
        EXPECT_STREQ(RoomView::GetRoomTypeDisplayName(n.type), n.name) << n.type;

    RoomDrawLog log;
    RoomDrawLog::Attach(&log);
    // Each cell gets two texts, both 13 points left of its centre: the index 13 points above the
    // centre, and column and row level with it.
    m_room->View().RenderGridIndexOverlay(Vector2());
    RoomDrawLog::Attach(nullptr);
    // Cell 16 is column 1, row 1 of a 15-wide grid, centred at (80, 160): 84, 57 on the screen.
    EXPECT_NE(log.Text.find("text \"16\" at 71.0,44.0\ntext \"1,1\" at 71.0,57.0\n"), std::string::npos);
}

TEST_F(RoomRenderTest, DarkRoomsGetALightMapLaidOverThemAndLitRoomsNone)
{
    m_light.Type = 1000;
    m_light.Variant = 115;
    // The room's centre, drawn at (240, 135).
    m_light.Position = Vector2(320.0f, 280.0f);
    // The list is given the address of the fixture's own light, so the same light is present in
    // each frame of this test.
    ASSERT_TRUE(m_room->GetEntities()->Add(&m_light));
    const std::string dark = RenderFrame(1);
    EXPECT_EQ(dark.rfind("push shadows\npop shadows\npush light map\n"
                         "light 240.0,135.0 scale 4.00 tint 1.00,1.00,1.00,1.00\npop light map\n",
                         0),
              0u)
        << dark;
    EXPECT_NE(dark.find("entities by rows\nlighting composite alpha 0.30\n"), std::string::npos) << dark;

    m_room->View().Rendering.Stage = 12;
    const std::string lit = RenderFrame(1);
    // The word also occurs in the map's push and pop lines and in the composite line, so one
    // search rules out all of them.
    EXPECT_EQ(lit.find("light"), std::string::npos) << lit;

    // The game's darkness brings it back, towards its target.
    m_room->View().Rendering.Darkness = 0.5f;
    // Stage 12 starts from a strength of 0, and a darkness of 0.5 goes half of the way to 0.8,
    // which makes 0.40.
    m_room->View().Rendering.DarknessTarget = 0.8f;
    EXPECT_NE(RenderFrame(1).find("lighting composite alpha 0.40\n"), std::string::npos);

    m_room->View().Rendering.Stage = 1;
    m_room->View().Rendering.Darkness = 0.0f;
    m_room->View().Rendering.Lighting = false;
    EXPECT_EQ(RenderFrame(1).find("light"), std::string::npos) << "switched off";
}

TEST_F(RoomRenderTest, ALightMapOfNoStrengthIsNeitherDrawnNorLaidOver)
{
    // The strength runs from the floor's 0.3 towards the target as the darkness grows.
    struct Case
    {
        float Darkness;
        float Target;
        const char* Composite;
    };
    // With a target of 0 the strength is 0.3 * (1 - darkness): 0.5 gives 0.15, and 0.99 gives
    // 0.003, which prints as 0.00 but still counts as a light map. Only exactly 0 drops it, and a
    // null Composite marks that row.
    const Case cases[] = {
        {0.0f, 0.0f, "lighting composite alpha 0.30\n"},
        {0.5f, 0.0f, "lighting composite alpha 0.15\n"},
        {0.99f, 0.0f, "lighting composite alpha 0.00\n"},
        {1.0f, 0.0f, nullptr},
    };
    for (const Case& c : cases)
    {
        m_room->View().Rendering.Darkness = c.Darkness;
        m_room->View().Rendering.DarknessTarget = c.Target;
        const std::string frame = RenderFrame(1);
        if (c.Composite == nullptr)
        {
            EXPECT_EQ(frame.find("light map"), std::string::npos) << frame;
            EXPECT_EQ(frame.find("lighting composite"), std::string::npos) << frame;
            continue;
        }
        EXPECT_NE(frame.find("push light map\n"), std::string::npos) << c.Darkness;
        EXPECT_NE(frame.find(c.Composite), std::string::npos) << frame;
    }
}

TEST_F(RoomRenderTest, InTheDarkCausticsLightTheLightMapInsteadOfTheWalls)
{
    m_descriptor.PitsCount = 15;
    m_room->View().WaterAmount = 1.0f;
    // The curse raises the composite to full strength, and the caustics move from the walls into
    // the light map, where they brighten what it would darken.
    m_room->View().Rendering.DarknessCurse = true;
    const std::string cursed = RenderFrame(1);
    EXPECT_NE(cursed.find("push light map\ncaustics 4 bands alpha 0.50\npop light map\n"), std::string::npos)
        << cursed;
    EXPECT_EQ(cursed.find("caustics"), cursed.rfind("caustics")) << "not over the walls as well";
    EXPECT_NE(cursed.find("lighting composite alpha 1.00\n"), std::string::npos);

    // With the light map switched off they stay away from both.
    m_room->View().Rendering.Lighting = false;
    EXPECT_EQ(RenderFrame(1).find("caustics"), std::string::npos);
}

TEST_F(RoomRenderTest, RingBackdropsDrawTheirRingsWhenTheProgramIsOff)
{
    // Stage, boss room index and list index together select backdrop 28, the one with rings.
    // Shockwave is switched off so that the rings are drawn as sprites within the plain pass.
    m_level.SetStage(6, 3);
    m_level.SetLastBossRoomListIndex(0);
    m_descriptor.ListIndex = 0;
    ShockwaveParams ring;
    ring.Position = Vector2(320.0f, 280.0f);
    ring.Age = 2;
    ring.LifeSpan = 5;
    m_room->SetShockwaveParam(0, ring);
    m_room->View().Rendering.Shockwave = false;
    // Eight frames, two fifths of the way through.
    const std::string plain = RenderFrame(5);
    ASSERT_EQ(m_room->GetBackdropType(), 28);
    // The frame follows from the age: 8 * 2 / 5 = 3.2, cut to 3. The ring lies over the brown
    // floor and beneath the floor surface.
    EXPECT_NE(plain.find("pop light map\nbrown floor\nradial ring 0 frame 3\nfloor surface\n"), std::string::npos)
        << plain;

    // The ring is still running and the backdrop is unchanged, so the cleared flag alone removes
    // it.
    m_descriptor.SetClear(true);
    EXPECT_EQ(RenderFrame(5).find("radial"), std::string::npos) << "a cleared room";
    m_descriptor.SetClear(false);
    EXPECT_EQ(RenderFrame(1).find("radial"), std::string::npos) << "a backdrop without rings";
}

} // namespace

namespace {

TEST_F(RoomRenderTest, AFrameOfBothPassesAllocatesNothing)
{
    // The first frames give the image batches the room they keep.
    RenderFrame(1);
    // These frames leave out RenderFrame because it repaints the backdrop and fills a log string,
    // both outside what is measured. No log is attached during the counted frame either.
    for (int frame = 0; frame < 3; ++frame)
    {
        m_room->View().RenderShadowAndLightSurfaces();
        m_room->Render();
        g_GraphicsManager.Present();
    }
    AllocationCounter::Start();
    m_room->View().RenderShadowAndLightSurfaces();
    m_room->Render();
    g_GraphicsManager.Present();
    // Counting stops before the expectation, so what the test framework allocates is not included.
    const uint64_t allocations = AllocationCounter::Stop();
    // The frames are drawn in any case, but the number is only checked where the counter is
    // available.
    if (AllocationCounter::IsAvailable())
    {
        EXPECT_EQ(allocations, 0u);
    }
}

} // namespace
