#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "FamiliarWorld.h"
#include "Graphics/Batch.h"
#include "Graphics/ImageBase.h"
#include "Graphics/ImageManager.h"
#include "Graphics/PC/Manager.h"
#include "core/WindowLayout.h"

// The head familiars wear their player's head: they draw the player's first layer and head at
// their own place instead of a sprite of their own. The orbital one hides while its player
// shows a whole-figure animation. The decoy blinks in the fearful challenge.
namespace {

using namespace ZIRK::Graphics;
using ZIRK::Math::Vector2;

constexpr int32_t kHeadOrbital = 68;
constexpr int32_t kStationaryHead = 78;
constexpr int32_t kDecoy = 67;
constexpr int32_t kFearChallenge = 30;

struct Quad
{
    float Left, Top, Right, Bottom;
    bool operator==(const Quad&) const = default;
};

// Over a headless graphics manager, where quads are queued, not drawn.
class FamiliarHeadDrawTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(g_GraphicsManager.InitHeadless());
        ASSERT_TRUE(g_ImageManager.Init());
        g_GraphicsManager.BeginFrame();
        m_world = std::make_unique<FamiliarWorld>();
        ASSERT_TRUE(m_world->Player.GetSprite().Loaded);
        m_world->Player.Visible = true;
    }
    void TearDown() override
    {
        m_world.reset();
        g_ImageManager.Shutdown();
        g_GraphicsManager.Shutdown();
    }

    // The quads queued since the last call, in order, as their corners' bounds.
    static std::vector<Quad> TakeQuads()
    {
        std::vector<Quad> quads;
        for (size_t i = 0; i < g_ImageManager.GetOrderedCount(); ++i)
        {
            const BatchBuffer& vertices = g_ImageManager.GetOrderedBatch(i)->Vertices;
            for (uint32_t v = vertices.GetFlushed(); v + 3 < vertices.GetCount(); v += 4)
            {
                Quad quad{1e9f, 1e9f, -1e9f, -1e9f};
                for (uint32_t corner = v; corner < v + 4; ++corner)
                {
                    const float* xy = reinterpret_cast<const float*>(vertices.At(corner));
                    quad.Left = std::min(quad.Left, xy[0]);
                    quad.Top = std::min(quad.Top, xy[1]);
                    quad.Right = std::max(quad.Right, xy[0]);
                    quad.Bottom = std::max(quad.Bottom, xy[1]);
                }
                quads.push_back(quad);
            }
        }
        g_GraphicsManager.Present();
        g_GraphicsManager.BeginFrame();
        return quads;
    }
    // What the player's first layer and head draw at the familiar's place.
    std::vector<Quad> PlayersHeadAt(const Entity_Familiar& familiar)
    {
        const Vector2 place = WorldToScreenPoint(familiar.Position + familiar.PositionOffset, true);
        m_world->Player.Look.RenderGlow(place);
        m_world->Player.Look.RenderHead(place);
        return TakeQuads();
    }
    static bool StartsWith(const std::vector<Quad>& drawn, const std::vector<Quad>& head)
    {
        return drawn.size() >= head.size() && std::equal(head.begin(), head.end(), drawn.begin());
    }

    std::unique_ptr<FamiliarWorld> m_world;
};

TEST_F(FamiliarHeadDrawTest, BothDrawThePlayersHeadAtTheirOwnPlace)
{
    for (int32_t variant : {kHeadOrbital, kStationaryHead})
    {
        Entity_Familiar* familiar = m_world->SpawnStill(variant, Vector2(150.0f, 180.0f));
        ASSERT_NE(familiar, nullptr);
        familiar->Visible = true;
        TakeQuads();
        const std::vector<Quad> head = PlayersHeadAt(*familiar);
        ASSERT_FALSE(head.empty());
        familiar->Render(Vector2());
        EXPECT_TRUE(StartsWith(TakeQuads(), head)) << variant;
        EXPECT_TRUE(familiar->Visible) << variant;
        familiar->Remove();
    }
}

TEST_F(FamiliarHeadDrawTest, TheOrbitalHidesWhileItsPlayerShowsAWholeFigureAnimation)
{
    Entity_Familiar* familiar = m_world->SpawnStill(kHeadOrbital, Vector2(150.0f, 180.0f));
    ASSERT_NE(familiar, nullptr);
    familiar->Visible = true;
    const std::vector<Quad> head = PlayersHeadAt(*familiar);
    ASSERT_FALSE(head.empty());
    const std::string pose(m_world->Player.GetSprite().MainAnimation.GetName());
    m_world->Player.Look.PlayExtraAnimation("Appear");
    familiar->Render(Vector2());
    EXPECT_FALSE(familiar->Visible);
    EXPECT_TRUE(TakeQuads().empty());

    m_world->Player.Look.StopExtraAnimation();
    m_world->Player.GetSprite().Play(pose, true);
    // The figure's look of the moment, whatever the animation left of it.
    const std::vector<Quad> shown = PlayersHeadAt(*familiar);
    ASSERT_FALSE(shown.empty());
    familiar->Render(Vector2());
    EXPECT_TRUE(familiar->Visible);
    EXPECT_TRUE(StartsWith(TakeQuads(), shown));
}

TEST_F(FamiliarHeadDrawTest, TheFearfulDecoyBlinksWithItsPlayersInvulnerability)
{
    Entity_Familiar* decoy = m_world->SpawnStill(kDecoy, Vector2(150.0f, 180.0f));
    ASSERT_NE(decoy, nullptr);
    decoy->Visible = true;
    struct Row
    {
        int32_t Challenge;
        int32_t Cooldown;
        bool Drawn;
    };
    // Hidden on the frames whose cooldown modulo 6 is below 3, only in the fearful challenge.
    const Row rows[] = {{kFearChallenge, 2, false}, {kFearChallenge, 3, true}, {kFearChallenge, 0, true},
                        {0, 2, true}};
    for (const Row& row : rows)
    {
        m_world->GetFloor().Challenge = row.Challenge;
        m_world->Player.ResetDamageCooldown();
        m_world->Player.SetMinDamageCooldown(row.Cooldown);
        TakeQuads();
        decoy->Render(Vector2());
        EXPECT_EQ(!TakeQuads().empty(), row.Drawn) << row.Challenge << " " << row.Cooldown;
    }
}

} // namespace
