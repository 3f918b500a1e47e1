#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "Graphics/ImageManager.h"
#include "Graphics/PC/Manager.h"
#include "FloorWorld.h"
#include "Math/Random.h"
#include "animation/AnmCache.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/WeaponIds.h"
#include "weapons/Entity_Laser.h"
#include "weapons/LaserDrawLog.h"

namespace {

using ZIRK::Math::Vector2;

constexpr const char* kLayeredBeam = "gfx/weapons/layered_beam_test.anm2";

// A beam of two layers on the bundled beam sheet: an origin piece 20 wide and 16 high, pivoted
// at its top middle, and a body 8 wide.
std::string LayeredBeamDocument()
{
    const std::string timing = R"( Delay="4" Visible="true" Rotation="0" Interpolated="false")";
    const std::string layerFrame = R"( XPosition="0" YPosition="0" XScale="100" YScale="100" YCrop="0" Height="16")";
    return R"(<AnimatedActor><Content><Spritesheets><Spritesheet Id="0" Path="beams.png"/></Spritesheets>)"
           R"(<Layers><Layer Id="0" Name="origin" SpritesheetId="0"/><Layer Id="1" Name="beam" SpritesheetId="0"/>)"
           R"(</Layers><Nulls/><Events/></Content><Animations DefaultAnimation="Idle">)"
           R"(<Animation Name="Idle" FrameNum="4" Loop="true"><RootAnimation><Frame XPosition="0" YPosition="0")"
           R"( XScale="100" YScale="100")" +
           timing +
           R"(/></RootAnimation><LayerAnimations><LayerAnimation LayerId="0" Visible="true">)"
           R"(<Frame XCrop="0" Width="20" XPivot="10" YPivot="0")" +
           layerFrame + timing +
           R"(/></LayerAnimation><LayerAnimation LayerId="1" Visible="true">)"
           R"(<Frame XCrop="20" Width="8" XPivot="4" YPivot="0")" +
           layerFrame + timing +
           R"(/></LayerAnimation></LayerAnimations><NullAnimations/><Triggers/></Animation></Animations>)"
           R"(</AnimatedActor>)";
}

// One recorded draw: a quad (texture rectangle and corners near-left, near-right, far-left,
// far-right) or a piece placed at a point (Corner[0]).
struct Drawn
{
    std::string Part;
    float U0 = 0, V0 = 0, U1 = 0, V1 = 0;
    Vector2 Corner[4];
};

// Lasers of the bundled room drawn through a headless graphics manager, the room view placing
// world (60 + 20i, 140 + 20j) at render (71 + 13i, 44 + 13j).
class LaserBeamDrawTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(ZIRK::Graphics::g_GraphicsManager.InitHeadless());
        ASSERT_TRUE(ZIRK::Graphics::g_ImageManager.Init());
        ZIRK::Graphics::g_GraphicsManager.BeginFrame();
        SeedRandom(11);
        m_world = std::make_unique<FloorWorld>();
        m_world->SetFrameCount(10);
        std::string text = LayeredBeamDocument();
        g_AnmCache.ParseAnm2Text(text.data(), kLayeredBeam, kLayeredBeam, 0);
        LaserDrawLog::Attach(&m_log);
    }
    void TearDown() override
    {
        LaserDrawLog::Attach(nullptr);
        m_world.reset();
        ZIRK::Graphics::g_ImageManager.Shutdown();
        ZIRK::Graphics::g_GraphicsManager.Shutdown();
    }

    Entity_Laser* Beam(const Vector2& position, float angle, const Vector2& lift, Entity* source = nullptr)
    {
        return Entity_Laser::ShootAngle(LaserBeam, position, angle, 0, lift, source);
    }
    static bool UseLayeredSprite(Entity_Laser& laser)
    {
        ANM2& sprite = laser.GetSprite();
        if (!sprite.Load(kLayeredBeam, true))
            return false;
        sprite.Play(sprite.GetDefaultAnimation(), true);
        return sprite.GetLayerCount() == 2;
    }
    std::vector<Drawn> Recorded() const
    {
        std::vector<Drawn> draws;
        std::istringstream lines(m_log.Text);
        std::string line;
        while (std::getline(lines, line))
        {
            Drawn d;
            char part[32] = {};
            if (std::sscanf(line.c_str(), "%31s at %f,%f", part, &d.Corner[0].X, &d.Corner[0].Y) != 3)
            {
                const int read = std::sscanf(line.c_str(), "%31s uv %f,%f-%f,%f at %f,%f %f,%f %f,%f %f,%f", part,
                                             &d.U0, &d.V0, &d.U1, &d.V1, &d.Corner[0].X, &d.Corner[0].Y,
                                             &d.Corner[1].X, &d.Corner[1].Y, &d.Corner[2].X, &d.Corner[2].Y,
                                             &d.Corner[3].X, &d.Corner[3].Y);
                EXPECT_EQ(read, 13) << line;
            }
            d.Part = part;
            draws.push_back(d);
        }
        return draws;
    }
    static std::vector<Drawn> Only(const std::vector<Drawn>& draws, const std::string& part)
    {
        std::vector<Drawn> kept;
        for (const Drawn& d : draws)
            if (d.Part == part)
                kept.push_back(d);
        return kept;
    }

    // The debug crosses recorded: colour word, thickness and centre.
    struct Cross
    {
        unsigned Colour = 0;
        float Thickness = 0.0f;
        Vector2 At;
    };
    std::vector<Cross> Crosses() const
    {
        std::vector<Cross> crosses;
        std::istringstream lines(m_log.Text);
        std::string line;
        while (std::getline(lines, line))
        {
            Cross c;
            if (std::sscanf(line.c_str(), "cross %x %f at %f,%f", &c.Colour, &c.Thickness, &c.At.X, &c.At.Y) == 4)
                crosses.push_back(c);
        }
        return crosses;
    }

    std::unique_ptr<FloorWorld> m_world;
    LaserDrawLog m_log;
};

TEST_F(LaserBeamDrawTest, AStraightLayeredBeamGrowsItsBodyOnlyPastFifteenUnits)
{
    // At world (200, 280), along +x: the origin piece sits at render (162, 135), and the body
    // starts 8 render units (half the origin's height) on from it, 4 wide each way.
    struct Case
    {
        float length;
        bool body;
        float farX;
        float snap;
    };
    // The far end is the end point pushed on by the same 8: 16 units are 10.4 render units,
    // which the view snaps to a pixel of the frame buffer.
    const Case cases[] = {
        {15.0f, false, 0.0f, 0.0f},
        {16.0f, true, 172.4f, 0.5f},
        {40.0f, true, 188.0f, 0.01f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.length);
        Entity_Laser* laser = Beam(Vector2(200, 280), 0.0f, Vector2());
        ASSERT_NE(laser, nullptr);
        ASSERT_TRUE(UseLayeredSprite(*laser));
        laser->LaserLength = c.length;
        m_log.Text.clear();
        laser->Render(Vector2());
        laser->Remove();
        const std::vector<Drawn> draws = Recorded();
        ASSERT_FALSE(draws.empty());
        EXPECT_EQ(draws[0].Part, "origin");
        EXPECT_EQ(draws[0].Corner[0], Vector2(162, 135));
        const std::vector<Drawn> body = Only(draws, "body");
        ASSERT_EQ(body.size(), c.body ? 1u : 0u);
        EXPECT_EQ(draws.size(), c.body ? 2u : 1u);
        if (!c.body)
            continue;
        const Drawn& q = body[0];
        EXPECT_FLOAT_EQ(q.U0, 20.0f);
        EXPECT_FLOAT_EQ(q.U1, 28.0f);
        EXPECT_FLOAT_EQ(q.V0, 0.0f);
        EXPECT_NEAR(q.V1, c.length * 0.65f, 0.001f) << "the texture repeats along the whole beam";
        EXPECT_NEAR(q.Corner[0].X, 170.0f, 0.01f);
        EXPECT_NEAR(q.Corner[0].Y, 131.0f, 0.01f);
        EXPECT_NEAR(q.Corner[1].Y, 139.0f, 0.01f);
        EXPECT_NEAR(q.Corner[2].X, c.farX, c.snap);
        EXPECT_NEAR(q.Corner[3].X, c.farX, c.snap);
        EXPECT_NEAR(q.Corner[3].Y, 139.0f, 0.01f);
    }
}

TEST_F(LaserBeamDrawTest, EachKindOfStraightBeamDrawsItsOwnWay)
{
    // Beams of 40 units along +x from world (200, 280), render (162, 135) to (188, 135).
    struct Case
    {
        int32_t variant;
        bool layered;
        const char* part;
    };
    const Case cases[] = {
        {LaserLight, true, "piece"},      // one quad of the origin layer, 10 wide each way
        {LaserGuide, true, "piece"},
        {LaserBeam, false, "piece"},      // a beam sprite of one layer is all body
        {LaserCone, true, "sprite"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.variant);
        Entity_Laser* laser = Beam(Vector2(200, 280), 0.0f, Vector2());
        ASSERT_NE(laser, nullptr);
        laser->Variant = c.variant;
        if (c.layered)
            ASSERT_TRUE(UseLayeredSprite(*laser));
        else
        {
            ASSERT_TRUE(laser->GetSprite().Load("gfx/weapons/thinbeam.anm2", true));
            laser->GetSprite().Play(laser->GetSprite().GetDefaultAnimation(), true);
            ASSERT_EQ(laser->GetSprite().GetLayerCount(), 1u) << "the bundled thin beam has one layer";
        }
        laser->LaserLength = 40.0f;
        m_log.Text.clear();
        laser->Render(Vector2(3, -2));
        laser->Remove();
        const std::vector<Drawn> draws = Recorded();
        ASSERT_EQ(draws.size(), 1u);
        EXPECT_EQ(draws[0].Part, c.part);
        if (std::string(c.part) == "sprite")
        {
            EXPECT_EQ(draws[0].Corner[0], Vector2(165, 133)) << "the offset is added";
            continue;
        }
        const Drawn& q = draws[0];
        // The origin frame is 20 wide, the bundled thin body 8.
        const float half = c.layered ? 10.0f : 4.0f;
        EXPECT_NEAR(q.V1 - q.V0, 26.0f, 0.001f);
        EXPECT_NEAR(q.Corner[0].X, 165.0f, 0.01f);
        EXPECT_NEAR(q.Corner[0].Y, 133.0f - half, 0.01f);
        EXPECT_NEAR(q.Corner[1].Y, 133.0f + half, 0.01f);
        EXPECT_NEAR(q.Corner[2].X, 191.0f, 0.01f);
    }
}

TEST_F(LaserBeamDrawTest, AnEnemysWideBeamSpansItsWholeLengthAsAPlayersSampledOneDoes)
{
    // Both fired from world (200, 280), render (162, 135), along +x in the room whose right wall
    // stands at world x 580. The sampled beam runs to 20 units past the wall, render 422; the
    // enemy's straight beam 100 units further, 500 long: render 487. The bundled wide beam is 32 wide.
    Entity* monster = m_world->Spawn(11, 0, Vector2(200, 280), Vector2(), nullptr, 0, 77);
    ASSERT_NE(monster, nullptr);
    Entity_Laser* straight = Entity_Laser::ShootAngle(LaserWideBeam, Vector2(200, 280), 0.0f, 0, Vector2(), monster);
    m_world->Player.Position = Vector2(200, 280);
    Entity_Laser* sampled = Beam(m_world->Player.Position, 0.0f, Vector2(), &m_world->Player);
    ASSERT_NE(straight, nullptr);
    ASSERT_NE(sampled, nullptr);
    sampled->Variant = LaserWideBeam;
    sampled->SpawnerType = EntPlayer;
    ASSERT_TRUE(sampled->GetSprite().Load("gfx/weapons/widebeam.anm2", true));
    sampled->GetSprite().Play(sampled->GetSprite().GetDefaultAnimation(), true);
    straight->Update();
    sampled->Update();
    ASSERT_FALSE(straight->SampleLaser);
    ASSERT_TRUE(sampled->SampleLaser);
    EXPECT_NEAR(straight->LaserLength, 500.0f, 0.01f);

    m_log.Text.clear();
    sampled->Render(Vector2());
    const std::vector<Drawn> strip = Only(Recorded(), "strip");
    ASSERT_FALSE(strip.empty());
    EXPECT_NEAR(strip.back().Corner[2].X, 422.0f, 0.5f);

    m_log.Text.clear();
    straight->Render(Vector2());
    std::vector<Drawn> draws = Recorded();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].Part, "body");
    const Drawn& q = draws[0];
    EXPECT_NEAR(q.V1 - q.V0, 325.0f, 0.001f) << "the texture repeats along the 500 units";
    EXPECT_FLOAT_EQ(q.U1 - q.U0, 32.0f);
    EXPECT_NEAR(q.Corner[0].X, 162.0f, 0.01f);
    EXPECT_NEAR(q.Corner[0].Y, 119.0f, 0.01f);
    EXPECT_NEAR(q.Corner[1].Y, 151.0f, 0.01f);
    EXPECT_NEAR(q.Corner[2].X, 487.0f, 0.01f);
    EXPECT_NEAR(q.Corner[3].Y, 151.0f, 0.01f);

    // Fading, it narrows as the sampled strip does.
    straight->GetSprite().Scale.X = 0.5f;
    m_log.Text.clear();
    straight->Render(Vector2());
    draws = Recorded();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_NEAR(draws[0].Corner[0].Y, 127.0f, 0.01f);
    EXPECT_NEAR(draws[0].Corner[1].Y, 143.0f, 0.01f);
}

TEST_F(LaserBeamDrawTest, ALiftedBeamCastsItsShadowOnTheFloorLine)
{
    // A player's beam is sampled; lifted by 20 units it is drawn 13 render units up, its shadow
    // stays where the beam would be on the floor: world y 280, render y 135, 4 wide each way.
    m_world->Player.Position = Vector2(100, 280);
    Entity_Laser* laser = Beam(m_world->Player.Position, 0.0f, Vector2(0, -20), &m_world->Player);
    ASSERT_NE(laser, nullptr);
    laser->SpawnerType = EntPlayer;
    laser->Update();
    ASSERT_TRUE(laser->SampleLaser);
    ASSERT_TRUE(UseLayeredSprite(*laser));
    m_log.Text.clear();
    EXPECT_TRUE(laser->RenderShadowLayer(Vector2()));
    laser->Render(Vector2());
    const std::vector<Drawn> draws = Recorded();
    const std::vector<Drawn> shadow = Only(draws, "shadow");
    const std::vector<Drawn> strip = Only(draws, "strip");
    ASSERT_FALSE(shadow.empty());
    ASSERT_EQ(shadow.size(), strip.size());
    for (size_t i = 0; i < shadow.size(); ++i)
    {
        EXPECT_NEAR(shadow[i].Corner[0].Y, 131.0f, 0.01f) << i;
        EXPECT_NEAR(shadow[i].Corner[3].Y, 139.0f, 0.01f) << i;
        EXPECT_NEAR(strip[i].Corner[0].Y, 118.0f, 0.01f) << i;
        EXPECT_NEAR(strip[i].Corner[0].X, shadow[i].Corner[0].X, 0.01f) << i;
    }
    EXPECT_EQ(Only(draws, "start_shadow").size(), 1u) << "the origin piece casts its shadow too";
    EXPECT_EQ(Only(draws, "start").size(), 1u);
}

TEST_F(LaserBeamDrawTest, AShadowRunningDownTheRoomStopsTwentyBelowItsBottomEdge)
{
    // Fired down from world y 200 and lifted, the beam reaches 20 units past the bottom wall
    // (world y 420, render y 226); its shadow stops at render y 246.
    m_world->Player.Position = Vector2(300, 200);
    Entity_Laser* laser = Beam(m_world->Player.Position, 90.0f, Vector2(0, -60), &m_world->Player);
    ASSERT_NE(laser, nullptr);
    laser->SpawnerType = EntPlayer;
    laser->Update();
    ASSERT_TRUE(laser->SampleLaser);
    ASSERT_TRUE(UseLayeredSprite(*laser));
    m_log.Text.clear();
    laser->RenderShadowLayer(Vector2());
    const std::vector<Drawn> shadow = Only(Recorded(), "shadow");
    ASSERT_FALSE(shadow.empty());
    float lowest = 0.0f;
    for (const Drawn& q : shadow)
    {
        EXPECT_LE(q.Corner[0].Y, 246.01f);
        lowest = std::max({lowest, q.Corner[2].Y, q.Corner[3].Y});
    }
    EXPECT_NEAR(lowest, 246.0f, 0.01f) << "pulled up to the floor line";
}

TEST_F(LaserBeamDrawTest, WithEntityPositionsShownABeamMarksItsPositionSamplesAndBackReach)
{
    // A player's sampled beam from world (100, 280) along +x, lifted by 20: render (97, 122).
    m_world->Player.Position = Vector2(100, 280);
    Entity_Laser* laser = Beam(m_world->Player.Position, 0.0f, Vector2(0, -20), &m_world->Player);
    ASSERT_NE(laser, nullptr);
    laser->SpawnerType = EntPlayer;
    laser->Update();
    ASSERT_TRUE(laser->SampleLaser);
    ASSERT_TRUE(UseLayeredSprite(*laser));
    laser->Render(Vector2());
    EXPECT_TRUE(Crosses().empty()) << "nothing without the flag";

    m_world->SetDebugFlag(1, true);
    m_log.Text.clear();
    laser->Render(Vector2());
    const std::vector<Cross> crosses = Crosses();
    const int32_t samples = laser->GetPath().Samples.Size();
    ASSERT_GE(samples, 2);
    ASSERT_EQ(crosses.size(), static_cast<size_t>(samples) + 2);
    EXPECT_EQ(crosses[0].Colour, 0xFFFFA500u);
    EXPECT_FLOAT_EQ(crosses[0].Thickness, 1.0f);
    EXPECT_EQ(crosses[0].At, Vector2(97, 122));
    for (int32_t i = 1; i <= samples; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(crosses[i].Colour, 0xFFFFFFFFu);
        EXPECT_NEAR(crosses[i].Thickness, 0.95f, 0.001f);
        EXPECT_NEAR(crosses[i].At.Y, 122.0f, 0.01f) << "lifted with the strip";
        EXPECT_GE(crosses[i].At.X, crosses[i - 1].At.X);
    }
    // The bundled thick beam's origin piece is 16 long with its pivot at 8: the samples start
    // twice its 24 units ahead of the beam's position, 31.2 render units, drawn on whole pixels.
    EXPECT_NEAR(crosses[1].At.X, 128.0f, 0.01f) << "the first sample is past the origin piece";
    const Cross& back = crosses.back();
    EXPECT_EQ(back.Colour, 0xFFADFF2Fu);
    EXPECT_NEAR(back.Thickness, 0.95f, 0.001f);
    EXPECT_NEAR(back.At.X, 117.8f, 0.5f) << "16 units behind the first sample";
    EXPECT_NEAR(back.At.Y, 122.0f, 0.01f);

    Entity_Laser* straight = Beam(Vector2(200, 280), 0.0f, Vector2());
    ASSERT_NE(straight, nullptr);
    straight->LaserLength = 40.0f;
    m_log.Text.clear();
    straight->Render(Vector2());
    const std::vector<Cross> plain = Crosses();
    ASSERT_EQ(plain.size(), 1u) << "a straight beam has no samples to mark";
    EXPECT_EQ(plain[0].At, Vector2(162, 135));
}

TEST_F(LaserBeamDrawTest, TheBundledThickBeamsDrawAnOriginPieceAndABody)
{
    // The bodies of the thick, burst and pale beams are 20, 16 and 14 pixels wide.
    const std::pair<int32_t, float> kinds[] = {{LaserBeam, 20.0f}, {LaserBurstBeam, 16.0f}, {LaserPaleBeam, 14.0f}};
    for (const auto& [variant, width] : kinds)
    {
        SCOPED_TRACE(variant);
        Entity_Laser* laser = Entity_Laser::ShootAngle(variant, Vector2(200, 280), 0.0f, 0, Vector2(), nullptr);
        ASSERT_NE(laser, nullptr);
        ASSERT_EQ(laser->GetSprite().GetLayerCount(), 2u);
        laser->LaserLength = 40.0f;
        m_log.Text.clear();
        laser->Render(Vector2());
        laser->Remove();
        const std::vector<Drawn> draws = Recorded();
        ASSERT_EQ(draws.size(), 2u);
        EXPECT_EQ(draws[0].Part, "origin");
        EXPECT_EQ(draws[1].Part, "body");
        EXPECT_FLOAT_EQ(draws[1].U1 - draws[1].U0, width);
        EXPECT_NEAR(draws[1].V1 - draws[1].V0, 26.0f, 0.001f) << "repeated along the 40 units";
    }
}

} // namespace
