/*
 * Checks which lights a room draws into its light map by rendering headless frames and matching
 * the text log of their draws. The fixture builds a PlayWorld on freshly started graphics, with
 * both shockwave rings run out and the backdrop and light sprites loaded. Each test then changes
 * the player's inventory or spawns a laser and searches the log that RenderFrame returns. The
 * laser tests cut the beam's lights out of it with LightsAfterThePlayers, which counts on the
 * player's light being logged first. Logged positions are screen points, 0.65 to a world unit,
 * with (320, 280) falling at (240, 135).
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Graphics/ImageManager.h"
#include "Graphics/PC/Manager.h"
#include "Graphics/ShapeRenderer.h"
#include "PlayWorld.h"
#include "RequireContent.h"
#include "core/WindowLayout.h"
#include "room/RoomDrawLog.h"
#include "weapons/Entity_Laser.h"

namespace {

using namespace ZIRK::Graphics;
using ZIRK::Math::Vector2;

// A run with one player standing at the room's centre, drawn at (240, 135), on a dark floor.
class RoomPlayerLightsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Saved before anything can fail or skip, because TearDown writes it back to the two
        // globals however far SetUp got.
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
        // A ring whose age has reached its life span counts as run out, so neither slot redirects
        // the frame or adds lines to the log.
        finished.Age = finished.LifeSpan;
        room.SetShockwaveParam(0, finished);
        room.SetShockwaveParam(1, finished);
        room.View().InitBackdrop(m_world->GetLevel(), false, false);
        room.View().LoadLightSprites();
    }
    void TearDown() override
    {
        RoomDrawLog::Attach(nullptr);
        // The world goes while the graphics it was built on still stand, and the managers then
        // shut down in the reverse of their starting order. After a failed start the pointer may
        // be empty, which reset accepts.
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
        room.View().Rendering.Stage = 1;
        // The log lives in this call, so it is detached before the function returns. It covers
        // both passes, which puts the light map's lines ahead of the room's own.
        RoomDrawLog log;
        RoomDrawLog::Attach(&log);
        room.View().RenderShadowAndLightSurfaces();
        room.Render();
        RoomDrawLog::Attach(nullptr);
        g_GraphicsManager.Present();
        return log.Text;
    }

    Entity_Player& Player() { return m_world->Player; }
    // A beam from the room's centre, drawn still: nothing steps it.
    Entity_Laser* Beam(int32_t variant)
    {
        // The cast gives null when the spawn returns nothing or an object of another class; the
        // tests assert on that before they touch the beam.
        auto* laser = dynamic_cast<Entity_Laser*>(m_world->GetGame().Spawn(
            EntLaser, variant, Vector2(320.0f, 280.0f), Vector2(), nullptr, 0, 77));
        if (laser == nullptr)
            return nullptr;
        laser->Visible = true;
        // While this is off the lights are spread evenly between the beam's start and its
        // EndPoint; the sampled test switches it on to have them follow the path's samples.
        laser->SampleLaser = false;
        laser->PositionOffset = Vector2();
        laser->SetColor(ColorMod(), -1, 255, false, true);
        laser->GetSprite().Scale = Vector2(1.0f, 1.0f);
        return laser;
    }
    static std::vector<std::string> LightsAfterThePlayers(const std::string& frame)
    {
        std::vector<std::string> lights;
        const std::string start = "push light map\n";
        size_t at = frame.find(start);
        if (at == std::string::npos)
            return lights;
        // The first light is the player's.
        at = frame.find('\n', at + start.size()) + 1;
        // Only an unbroken run of lines that start with "light " exactly at the cursor is
        // collected, so a "pop light map" or "spot light" line ends it. Each round moves the
        // cursor just past a newline; a match further on no longer equals it and stops the loop.
        for (size_t next = frame.find("light ", at); next == at; next = frame.find("light ", at))
        {
            const size_t end = frame.find('\n', next);
            lights.push_back(frame.substr(next, end - next));
            at = end + 1;
        }
        return lights;
    }

    Vector2 m_savedScreen;
    std::unique_ptr<PlayWorld> m_world;
};

TEST_F(RoomPlayerLightsTest, EachPlayerLightsTheMapAroundItself)
{
    // Matching everything from push to pop also proves that the player's light is the only one in
    // the map.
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
    // Searching from the glow's offset keeps the light map's earlier lines out, and the position
    // is left unmatched because it flickers.
    EXPECT_NE(frame.find(" scale 1.00 tint 1.00,0.60,0.40,0.70\n", glow), std::string::npos) << frame;
}

TEST_F(RoomPlayerLightsTest, ASpotLightIsDrawnInTheMapAndFaintlyOverTheRoom)
{
    Player().Inventory.CollectibleNum[425] = 1;
    const std::string frame = RenderFrame();
    // The spot light is logged twice: at full alpha inside the light map, right after the player's
    // light, and at 0.20 once the entities are drawn, just before a composite of 0.15.
    EXPECT_NE(frame.find("tint 1.00,1.00,1.00,1.00\nspot light 240.0,135.0 alpha 1.00\npop light map\n"),
              std::string::npos)
        << frame;
    EXPECT_NE(frame.find("entities by rows\nspot light 240.0,135.0 alpha 0.20\nlighting composite alpha 0.15\n"),
              std::string::npos)
        << frame;
}

TEST_F(RoomPlayerLightsTest, AStraightBeamIsLitByTwentyLightsFromItsStartToItsEnd)
{
    struct Row
    {
        int32_t Variant;
        const char* First;
        const char* Last;
    };
    // 190 units right of the centre: each light 10 units (6.5 points) on from the last.
    const Row rows[] = {
        {1, "light 240.0,135.0 scale 0.75 tint 1.00,0.50,0.50,1.00",
         "light 363.5,135.0 scale 0.75 tint 1.00,0.50,0.50,1.00"},
        {2, "light 240.0,135.0 scale 0.35 tint 1.00,0.50,0.50,1.00",
         "light 363.5,135.0 scale 0.35 tint 1.00,0.50,0.50,1.00"},
        {4, "light 240.0,135.0 scale 0.23 tint 0.90,0.90,1.00,1.00",
         "light 363.5,135.0 scale 0.75 tint 0.90,0.90,1.00,1.00"},
        {7, "light 240.0,135.0 scale 0.35 tint 0.50,0.50,1.00,1.00",
         "light 363.5,135.0 scale 0.35 tint 0.50,0.50,1.00,1.00"},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.Variant);
        Entity_Laser* beam = Beam(row.Variant);
        ASSERT_NE(beam, nullptr);
        // The beam starts at x = 320, so twenty lights leave nineteen gaps of 10 units: 19 * 6.5 =
        // 123.5 points, which puts the last one at 240 + 123.5 = 363.5. Variant 4 is the one row
        // whose scale grows along the beam, from 0.23 to 0.75.
        beam->EndPoint = Vector2(510.0f, 280.0f);
        const std::vector<std::string> lights = LightsAfterThePlayers(RenderFrame());
        ASSERT_EQ(lights.size(), 20u);
        EXPECT_EQ(lights.front(), row.First);
        EXPECT_EQ(lights[1].substr(0, 17), "light 246.5,135.0");
        EXPECT_EQ(lights.back(), row.Last);
        beam->Visible = false;
        EXPECT_TRUE(LightsAfterThePlayers(RenderFrame()).empty()) << "a hidden beam gives no light";
        // The next row counts exactly its own lights, so this beam is removed and the entity list
        // updated before another is spawned.
        beam->Remove();
        m_world->GetRoom().GetEntities()->Update();
    }
}

TEST_F(RoomPlayerLightsTest, ASampledBeamIsLitAtEveryStepthSampleAndOnceMoreAtItsFirst)
{
    struct Row
    {
        int32_t Samples;
        size_t Lights;
        const char* Second;
    };
    // Under 40 samples every one is lit; 45 give a step of 2, 60 a step of 3.
    const Row rows[] = {{0, 0, ""}, {1, 2, "light 240.0,135.0"}, {39, 40, "light 246.5,135.0"},
                        {40, 21, "light 253.0,135.0"}, {45, 24, "light 253.0,135.0"}, {60, 21, "light 259.5,135.0"}};
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.Samples);
        Entity_Laser* beam = Beam(1);
        ASSERT_NE(beam, nullptr);
        beam->SampleLaser = true;
        // This is a copy of the beam's path, so the edited samples reach the beam only through
        // SetPath.
        HomingLaser path = beam->GetPath();
        path.NonOptimizedSamples.Clear();
        for (int32_t i = 0; i < row.Samples; ++i)
            path.NonOptimizedSamples.Append(Vector2(320.0f + 10.0f * static_cast<float>(i), 280.0f));
        beam->SetPath(path);
        const std::vector<std::string> lights = LightsAfterThePlayers(RenderFrame());
        // The counts fit a step of samples / 20 in whole numbers, at least 1. For 45 samples the
        // step is 2, which lights samples 0, 2 and so on to 44, 23 in all, and the repeated first
        // makes 24; for 60 it is 3, giving 20 + 1.
        ASSERT_EQ(lights.size(), row.Lights);
        // Without samples there is no light at all, not even the repeated one, and front and back
        // must not be called on an empty list.
        if (row.Lights > 0)
        {
            EXPECT_EQ(lights[1].substr(0, 17), row.Second);
            EXPECT_EQ(lights.back(), lights.front()) << "the first sample is lit twice";
            EXPECT_EQ(lights.front(), "light 240.0,135.0 scale 0.75 tint 1.00,0.50,0.50,1.00");
        }
        beam->Remove();
        m_world->GetRoom().GetEntities()->Update();
    }
}

} // namespace
