#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <string>
#include <vector>

#include "PlayWorld.h"
#include "TempDir.h"
#include "core/RoomType.h"
#include "core/WindowLayout.h"
#include "room/FXLayers.h"
#include "room/Room.h"
#include "room/RoomConfig.h"
#include "room/RoomDrawLog.h"

namespace {

using ZIRK::Math::Vector2;

// A room of the first floor whose layers file is written by each test; the pictures are the
// bundled ones (mist 256 by 128, clouds 256 by 256).
class FxLayersTest : public ::testing::Test
{
protected:
    FxLayersTest()
    {
        m_layout.Type = ROOM_DEFAULT;
        m_layout.Shape = 1;
        m_world.Descriptor.Data = &m_layout;
        m_world.Descriptor.DecorationSeed = 5151;
        EXPECT_TRUE(GetRoom().Init(&m_layout, &m_world.Descriptor));
        m_world.GetLevel().SetStage(1);
        RoomDrawLog::Attach(&m_draws);
    }
    ~FxLayersTest() override { RoomDrawLog::Attach(nullptr); }

    Room& GetRoom() { return m_world.GetRoom(); }
    FXLayers& Layers() { return GetRoom().View().GetFXLayers(); }
    FXLayers::Scene Scene() { return GetRoom().View().GetFxScene(); }

    void Load(const std::string& text, int32_t stage, int32_t stageType)
    {
        m_dir.WriteFile("fxlayers.xml", text);
        Layers().Load(m_dir / "fxlayers.xml", stage, stageType, Scene());
    }

    // The passes of the kept layers, in order.
    std::string KeptPasses()
    {
        std::string passes;
        for (const FXLayers::Layer& layer : Layers().GetLayers())
            passes += (passes.empty() ? "" : ",") + layer.Pass;
        return passes;
    }

    TempDir m_dir;
    PlayWorld m_world;
    RoomConfig::Room m_layout;
    RoomDrawLog m_draws;
};

// A file stage v serves floors 2v - 1 and 2v up to floor 8, then floor 2v - 1 alone; the stage
// types come from the bit mask; the wave modes read their floors as others.
TEST_F(FxLayersTest, LayersAreKeptByStageStageTypeAndMode)
{
    const std::string file = R"(<fxLayers gfxroot="gfx/backdrop/fx/">
        <fx path="mist.png" layer="s1" stage="1" /><fx path="mist.png" layer="s3" stage="3" />
        <fx path="mist.png" layer="s4" stage="4" /><fx path="mist.png" layer="s5" stage="5" />
        <fx path="mist.png" layer="s6" stage="6" /><fx path="mist.png" layer="any" />
        <fx path="mist.png" layer="alt" stage="1" altStages="6" /></fxLayers><fxRays />)";
    struct Case
    {
        int Difficulty, Stage, Type;
        const char* Kept;
    };
    const Case cases[] = {
        {0, 1, 0, "s1"}, {0, 2, 0, "s1"}, {0, 2, 1, "alt"}, {0, 2, 2, "alt"}, {0, 2, 3, ""},
        {0, 5, 0, "s3"}, {0, 7, 0, "s4"}, {0, 8, 0, "s4"},  {0, 9, 0, "s5"},  {0, 10, 0, ""},
        {0, 11, 0, "s6"}, {2, 3, 1, "s3"}, {2, 5, 0, ""},   {3, 6, 1, "any"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "difficulty " << c.Difficulty << " stage " << c.Stage << " type " << c.Type);
        m_world.GetGame().Difficulty = c.Difficulty;
        Load(file, c.Stage, c.Type);
        EXPECT_TRUE(Layers().IsLoaded());
        EXPECT_EQ(KeptPasses(), c.Kept);
    }
}

// The room's decoration seed draws the same picture, drifts and offsets at every entry; a
// picture that cannot be loaded keeps its layer without copies.
TEST_F(FxLayersTest, TheSameRoomDrawsTheSameLayers)
{
    const std::string file = R"(<fxLayers gfxroot="gfx/backdrop/fx/">
        <fx path="mist.png" numLayers="3" xMin="-1" xMax="1" yMin="0" yMax="2" layer="background" stage="1" />
        <fx path="missing.png" layer="background" stage="1" /></fxLayers>)";
    Load(file, 1, 0);
    const std::vector<FXLayers::Layer> first = Layers().GetLayers();
    Load(file, 1, 0);
    const std::vector<FXLayers::Layer>& second = Layers().GetLayers();
    ASSERT_EQ(first.size(), 2u);
    ASSERT_EQ(second.size(), 2u);
    ASSERT_EQ(first[0].InstanceCount, 3);
    for (int i = 0; i < 3; ++i)
    {
        const FXLayers::Instance& a = first[0].Instances[i];
        const FXLayers::Instance& b = second[0].Instances[i];
        EXPECT_EQ(a.X, b.X);
        EXPECT_EQ(a.Y, b.Y);
        EXPECT_EQ(a.VX, b.VX);
        EXPECT_EQ(a.FlipX, b.FlipX);
        EXPECT_GE(a.VX, -1.0f);
        EXPECT_LT(a.VX, 1.0f);
        EXPECT_GE(a.X, 0.0f);
        EXPECT_LT(a.X, 256.0f);
        EXPECT_LT(a.Y, 128.0f);
    }
    EXPECT_NE(first[0].Instances[0].X, first[0].Instances[1].X) << "each copy draws its own offset";
    EXPECT_FALSE(second[1].Image);
    EXPECT_EQ(second[1].InstanceCount, 0);
}

// Drifting copies move by their drift and wrap at the picture's size; the focus point jumps to
// the first player and then trails it by a tenth; parallax copies follow it.
TEST_F(FxLayersTest, UpdatesDriftWrapAndTrailThePlayer)
{
    Load(R"(<fxLayers gfxroot="gfx/backdrop/fx/">
        <fx path="mist.png" xMin="300" xMax="300" yMin="100" yMax="100" layer="background" stage="1" />
        <fx path="mist.png" layer="foreground" stage="1" parallax="0.5" /></fxLayers>)",
         1, 0);
    const FXLayers::Instance start = Layers().GetLayers()[0].Instances[0];
    m_world.Player.Position = Vector2(200.0f, 300.0f);
    Layers().Update(Scene());
    const FXLayers::Instance& moved = Layers().GetLayers()[0].Instances[0];
    EXPECT_FLOAT_EQ(moved.X, std::fmod(start.X - 300.0f, 256.0f));
    EXPECT_FLOAT_EQ(moved.Y, std::fmod(start.Y + 100.0f, 128.0f));
    EXPECT_EQ(Layers().GetFocusPoint(), Vector2(200.0f, 300.0f));

    m_world.Player.Position = Vector2(300.0f, 200.0f);
    Layers().Update(Scene());
    EXPECT_FLOAT_EQ(Layers().GetFocusPoint().X, 210.0f);
    EXPECT_FLOAT_EQ(Layers().GetFocusPoint().Y, 290.0f);
    const FXLayers::Instance& follower = Layers().GetLayers()[1].Instances[0];
    const Vector2 seen = WorldToScreenPoint(Vector2(200.0f, 300.0f), true);
    EXPECT_FLOAT_EQ(follower.X, seen.X * 0.5f) << "read before the focus moved";
    EXPECT_FLOAT_EQ(follower.Y, seen.Y * 0.5f);
}

// Each copy of a pass's layers is one quad over the room and its walls (no further than the
// screen) whose texture offset centres the picture on the room's centre; other passes draw
// nothing of it.
TEST_F(FxLayersTest, EachPassDrawsItsOwnLayers)
{
    Load(R"(<fxLayers gfxroot="gfx/backdrop/fx/">
        <fx path="mist.png" numLayers="2" layer="background" stage="1" /></fxLayers>)",
         1, 0);
    GetRoom().RenderScrollOffset = Vector2();
    m_draws.Text.clear();
    Layers().RenderBehind(Scene());
    Layers().RenderForeground(Scene());
    EXPECT_EQ(m_draws.Text, "");
    Layers().RenderBackground(Scene());
    const Vector2 centre = WorldToScreenPoint((GetRoom().GetTopLeftPos() + GetRoom().GetBottomRightPos()) * 0.5f, true);
    const float d = centre.X - 128.0f;
    const float e = centre.Y - 64.0f;
    const Vector2 topLeft = WorldToScreenPoint(GetRoom().GetTopLeftPos(), true);
    const Vector2 bottomRight = WorldToScreenPoint(GetRoom().GetBottomRightPos(), true);
    // Two tiles of wall around the inner area, cut at the screen's edges.
    const float areaLeft = std::max(0.0f, topLeft.X - 52.0f);
    const float areaTop = std::max(0.0f, topLeft.Y - 52.0f);
    const float areaRight = std::min(480.0f, bottomRight.X + 52.0f);
    const float areaBottom = std::min(270.0f, bottomRight.Y + 52.0f);
    ASSERT_GT(areaLeft, 0.0f) << "a room of one screen leaves bars beside it";
    ASSERT_LT(areaRight, 480.0f);
    std::string expected;
    for (int i = 0; i < 2; ++i)
    {
        const FXLayers::Instance& copy = Layers().GetLayers()[0].Instances[i];
        const float left = copy.FlipX ? copy.X + d : copy.X - d;
        const float top = copy.FlipY ? copy.Y + e : copy.Y - e;
        char line[200];
        std::snprintf(line, sizeof(line), "fx quad uv %.1f,%.1f,%.1f,%.1f over %.1f,%.1f,%.1f,%.1f alpha 1.000\n",
                      copy.FlipX ? left - areaLeft : left + areaLeft, copy.FlipY ? top - areaTop : top + areaTop,
                      copy.FlipX ? left - areaRight : left + areaRight, copy.FlipY ? top - areaBottom : top + areaBottom,
                      areaLeft, areaTop, areaRight, areaBottom);
        expected += line;
    }
    EXPECT_EQ(m_draws.Text, expected);
}

// The clouds fade in over 30 frames and out over 150; starting them again while they fade
// out puts them back at the same brightness, and while they fade in changes only the colour.
TEST_F(FxLayersTest, TheCloudsFadeInAndOutAndRefresh)
{
    Load("<fxLayers /><fxRays />", 1, 0);
    Layers().StartPooClouds(ColorMod(), Scene());
    ASSERT_EQ(Layers().GetPooCloudTimer(), 180);
    EXPECT_EQ(Layers().GetPooClouds().InstanceCount, 3);
    auto alphaNow = [this] {
        m_draws.Text.clear();
        Layers().RenderForeground(Scene());
        const size_t at = m_draws.Text.find("alpha ");
        return at == std::string::npos ? -1.0f : std::stof(m_draws.Text.substr(at + 6));
    };
    const struct
    {
        int Timer;
        float Alpha;
    } fades[] = {{180, 0.0f}, {165, 0.5f}, {150, 1.0f}, {100, 2.0f / 3.0f}};
    for (const auto& fade : fades)
    {
        while (Layers().GetPooCloudTimer() > fade.Timer)
            Layers().Update(Scene());
        EXPECT_NEAR(alphaNow(), fade.Alpha, 1e-3f) << "timer " << fade.Timer;
    }
    Layers().StartPooClouds(ColorMod(), Scene());
    EXPECT_EQ(Layers().GetPooCloudTimer(), 160);
    EXPECT_NEAR(alphaNow(), 2.0f / 3.0f, 1e-3f);
    Layers().StartPooClouds(ColorMod(), Scene());
    EXPECT_EQ(Layers().GetPooCloudTimer(), 160);
    while (Layers().GetPooCloudTimer() > 75)
        Layers().Update(Scene());
    EXPECT_NEAR(alphaNow(), 0.5f, 1e-3f);
}

// A group of one ray spans the group's whole width; rays show only with lighting on and no
// darkness curse, and a group whose stages miss the floor is dropped.
TEST_F(FxLayersTest, RaysSpanTheirGroupAndNeedTheLight)
{
    m_layout.Type = ROOM_TREASURE;
    ASSERT_TRUE(GetRoom().Init(&m_layout, &m_world.Descriptor));
    const std::string file = R"(<fxLayers /><fxRays>
        <rayGroup xMin="-30" xMax="50" stages="1"><fxRay path="rays/ray_thin.png" /></rayGroup>
        <rayGroup stages="2a"><fxRay path="rays/ray_thin.png" /></rayGroup></fxRays>)";
    Load(file, 1, 0);
    ASSERT_EQ(Layers().GetRayGroups().size(), 1u);
    ASSERT_EQ(Layers().GetSelectedRayGroup(), 0) << "rooms but the plain ones always show it";
    GetRoom().RenderScrollOffset = Vector2();
    // The focus on the room's centre: no parallax shift and no fade.
    m_world.Player.Position = (GetRoom().GetTopLeftPos() + GetRoom().GetBottomRightPos()) * 0.5f;
    Layers().Update(Scene());
    GetRoom().View().Rendering.Lighting = true;
    GetRoom().View().Rendering.DarknessCurse = false;
    m_draws.Text.clear();
    Layers().RenderForeground(Scene());
    const float x0 = WorldToScreenPoint((GetRoom().GetTopLeftPos() + GetRoom().GetBottomRightPos()) * 0.5f, true).X;
    char top[64];
    std::snprintf(top, sizeof(top), "fx ray 0 top %.1f..%.1f", x0 - 30.0f, x0 + 50.0f);
    EXPECT_NE(m_draws.Text.find(top), std::string::npos) << m_draws.Text;

    for (const bool curse : {false, true})
    {
        GetRoom().View().Rendering.Lighting = curse;
        GetRoom().View().Rendering.DarknessCurse = curse;
        m_draws.Text.clear();
        Layers().RenderForeground(Scene());
        EXPECT_EQ(m_draws.Text, "");
    }
}

// A plain room shows its rays in one room of two past the second floor, drawn from its
// decoration seed, but always on the tenth floor's second look; other rooms always show them.
TEST_F(FxLayersTest, PlainRoomsShowRaysByChanceButAlwaysOnTheTenthFloorsSecondLook)
{
    m_dir.WriteFile("fxlayers.xml", R"(<fxLayers /><fxRays>
        <rayGroup stages="5,5a,6,6a"><fxRay path="rays/ray_thin.png" /></rayGroup></fxRays>)");
    struct Case
    {
        int32_t Stage, Type, RoomType, Shown;
    };
    const Case cases[] = {{10, 1, ROOM_DEFAULT, 40}, {10, 0, ROOM_DEFAULT, 19}, {11, 1, ROOM_DEFAULT, 19},
                          {9, 1, ROOM_DEFAULT, 19}, {11, 0, ROOM_TREASURE, 40}};
    for (const Case& c : cases)
    {
        int32_t shown = 0;
        for (uint32_t seed = 1; seed <= 40; ++seed)
        {
            FXLayers::Scene scene;
            scene.RoomType = c.RoomType;
            scene.FloorStage = c.Stage;
            scene.FloorStageType = c.Type;
            scene.DecorationSeed = seed;
            Layers().Load(m_dir / "fxlayers.xml", c.Stage, c.Type, scene);
            shown += Layers().GetSelectedRayGroup() == 0 ? 1 : 0;
        }
        EXPECT_EQ(shown, c.Shown) << "floor " << c.Stage << " look " << c.Type << " room type " << c.RoomType;
    }
}

} // namespace
