#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Graphics/ImageManager.h"
#include "Graphics/PC/Manager.h"
#include "Graphics/ShapeRenderer.h"
#include "PlayWorld.h"
#include "RequireContent.h"
#include "core/WindowLayout.h"
#include "room/RoomDrawLog.h"

namespace {

using namespace ZIRK::Graphics;
using ZIRK::Math::Vector2;

// A run with one player standing at the room's centre, drawn at (240, 135), on a dark floor.
class RoomPlayerLightsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_savedScreen = Vector2(ScreenWidth, ScreenHeight);
        ScreenWidth = 480.0f;
        ScreenHeight = 270.0f;
        ASSERT_TRUE(g_GraphicsManager.InitHeadless());
        ASSERT_TRUE(g_ImageManager.Init());
        ASSERT_TRUE(g_ShapeRenderer.Init());
        m_world = std::make_unique<PlayWorld>();
        SKIP_UNLESS_BUILT(ZIRK::Filesys::g_FileManager.Exists("gfx/lightgradient.anm2"), "built light sprites");
        Room& room = m_world->GetRoom();
        ShockwaveParams finished;
        finished.Age = finished.LifeSpan;
        room.SetShockwaveParam(0, finished);
        room.SetShockwaveParam(1, finished);
        room.InitBackdrop(m_world->GetLevel(), false, false);
        room.LoadLightSprites();
    }
    void TearDown() override
    {
        RoomDrawLog::Attach(nullptr);
        m_world.reset();
        g_ShapeRenderer.Release();
        g_ImageManager.Shutdown();
        g_GraphicsManager.Shutdown();
        ScreenWidth = m_savedScreen.X;
        ScreenHeight = m_savedScreen.Y;
    }

    std::string RenderFrame()
    {
        Room& room = m_world->GetRoom();
        room.Rendering.Stage = 1;
        RoomDrawLog log;
        RoomDrawLog::Attach(&log);
        room.RenderShadowAndLightSurfaces();
        room.Render();
        RoomDrawLog::Attach(nullptr);
        g_GraphicsManager.Present();
        return log.Text;
    }

    Entity_Player& Player() { return m_world->Player; }

    Vector2 m_savedScreen;
    std::unique_ptr<PlayWorld> m_world;
};

TEST_F(RoomPlayerLightsTest, EachPlayerLightsTheMapAroundItself)
{
    EXPECT_NE(RenderFrame().find("push light map\nlight 240.0,135.0 scale 1.00 tint 1.00,1.00,1.00,1.00\n"
                                 "pop light map\n"),
              std::string::npos);
    Player().Inventory.CollectibleNum[91] = 1;
    EXPECT_NE(RenderFrame().find("light 240.0,135.0 scale 1.75 tint 1.00,1.00,1.00,1.00\n"), std::string::npos);
    // The warm glow wins over the wide light.
    Player().Inventory.CollectibleNum[257] = 1;
    EXPECT_NE(RenderFrame().find("light 240.0,135.0 scale 1.50 tint 1.00,0.90,0.80,1.00\n"), std::string::npos);
}

TEST_F(RoomPlayerLightsTest, AWarmGlowShinesOverTheFloorAfterTheShadows)
{
    EXPECT_EQ(RenderFrame().find("glow"), std::string::npos);
    Player().Inventory.CollectibleNum[256] = 1;
    const std::string frame = RenderFrame();
    // The glow flickers by up to two points around the player.
    const size_t glow = frame.find("shadows\nglow\nlight ");
    ASSERT_NE(glow, std::string::npos) << frame;
    EXPECT_NE(frame.find(" scale 1.00 tint 1.00,0.60,0.40,0.70\n", glow), std::string::npos) << frame;
}

TEST_F(RoomPlayerLightsTest, ASpotLightIsDrawnInTheMapAndFaintlyOverTheRoom)
{
    Player().Inventory.CollectibleNum[425] = 1;
    const std::string frame = RenderFrame();
    EXPECT_NE(frame.find("tint 1.00,1.00,1.00,1.00\nspot light 240.0,135.0 alpha 1.00\npop light map\n"),
              std::string::npos)
        << frame;
    EXPECT_NE(frame.find("entities by rows\nspot light 240.0,135.0 alpha 0.20\nlighting composite alpha 0.15\n"),
              std::string::npos)
        << frame;
}

} // namespace
