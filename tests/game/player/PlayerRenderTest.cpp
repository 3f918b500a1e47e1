/*
 * Reads back the quads that the player's drawing puts in the queue and tells from their height or
 * their image path which parts were drawn. The graphics manager comes up first, then the image
 * manager, then the world and its player, and they go down in the reverse order. Reading through
 * DrawnSheets also ends the frame and begins the next, so it has to follow a render before the
 * next one is looked at, or the quads of both would add up.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Graphics/Batch.h"
#include "Graphics/ImageBase.h"
#include "Graphics/ImageManager.h"
#include "Graphics/PC/Manager.h"
#include "PlayerWorld.h"
#include "RequireContent.h"
#include "items/ItemConfig.h"

namespace {

using namespace ZIRK::Graphics;
using ZIRK::Math::Vector2;

// Lies midway between the highest body cell, 24 pixels, and the lowest head cell, 32.
constexpr float kTallestBodyCell = 28.0f;

// The player's drawing over a headless graphics manager, where quads are queued, not drawn.
class PlayerRenderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(g_GraphicsManager.InitHeadless());
        ASSERT_TRUE(g_ImageManager.Init());
        g_GraphicsManager.BeginFrame();
        m_world = std::make_unique<PlayerWorld>();
        m_player = m_world->MakePlayer(0, 0, 41);
        SKIP_UNLESS_BUILT(m_player->GetSprite().Loaded, "the player's sprite is not drawn");
        m_player->Position = Vector2(320, 280);
    }
    void TearDown() override
    {
        // GoogleTest runs TearDown even after a failed assertion in SetUp, when both pointers may
        // still be null, which reset accepts. The player goes before the world it was made in, and
        // both go before the managers.
        m_player.reset();
        m_world.reset();
        g_ImageManager.Shutdown();
        g_GraphicsManager.Shutdown();
    }

    // What every quad queued since the last call shows, in order: "body" or "head". The figure
    // draws both from one sheet, so the cell's height tells them apart: glow and body cells are
    // at most 24 pixels high, head cells at least 32.
    std::vector<std::string> DrawnSheets()
    {
        std::vector<std::string> sheets;
        for (size_t i = 0; i < g_ImageManager.GetOrderedCount(); ++i)
        {
            const BatchBuffer& vertices = g_ImageManager.GetOrderedBatch(i)->Vertices;
            // Four vertices make a quad, and counting starts after those already flushed. Writing
            // the test as v + 3 < count, and not as v < count - 3, keeps the unsigned numbers from
            // wrapping when a batch holds fewer than three vertices.
            for (uint32_t v = vertices.GetFlushed(); v + 3 < vertices.GetCount(); v += 4)
            {
                float top = 1e9f;
                float bottom = -1e9f;
                for (uint32_t corner = v; corner < v + 4; ++corner)
                {
                    // The second float of a vertex is its y.
                    const float y = reinterpret_cast<const float*>(vertices.At(corner))[1];
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
                sheets.push_back(bottom - top > kTallestBodyCell ? "head" : "body");
            }
        }
        // Ending this frame and beginning the next empties the queue, so the following call sees
        // new quads alone.
        g_GraphicsManager.Present();
        g_GraphicsManager.BeginFrame();
        return sheets;
    }

    std::unique_ptr<PlayerWorld> m_world;
    std::unique_ptr<Entity_Player> m_player;
};

TEST_F(PlayerRenderTest, ThePassesDrawGlowAndBodyThenTheHeadThenTheTop)
{
    m_player->Render(Vector2());
    const std::vector<std::string> all = {"body", "body", "head", "head"};
    EXPECT_EQ(DrawnSheets(), all) << "glow and body from the body sheet, then the head and the top";

    m_player->Look.RenderTop(Vector2());
    EXPECT_EQ(DrawnSheets(), std::vector<std::string>{"head"}) << "the top pass alone draws the top layer";

    m_player->Inventory.CollectibleNum[206] = 1;
    m_player->Render(Vector2());
    const std::vector<std::string> headless = {"body", "head"};
    EXPECT_EQ(DrawnSheets(), headless) << "no glow and no head, but the body and the top";
}

TEST_F(PlayerRenderTest, AHurtPlayerBlinks)
{
    std::string shown;
    for (int cooldown = 12; cooldown > 0; --cooldown)
    {
        // Reset first, so that a minimum smaller than the one of the last pass takes effect.
        m_player->ResetDamageCooldown();
        m_player->SetMinDamageCooldown(cooldown);
        m_player->Render(Vector2());
        shown += DrawnSheets().empty() ? '.' : '#';
    }
    // Cooldowns 12 down to 1: drawn while cooldown mod 6 is 3, 4 or 5.
    EXPECT_EQ(shown, ".###...###..");
    // A cooldown of 6 falls in the hidden part of the blink, 6 mod 6 being 0, so a figure drawn
    // here is drawn because of the flag.
    m_player->AddEntityFlags(EntityFlag::DrawDuringDamageBlink);
    m_player->SetMinDamageCooldown(6);
    m_player->Render(Vector2());
    EXPECT_FALSE(DrawnSheets().empty());
}

TEST_F(PlayerRenderTest, AnExtraAnimationDrawsTheWholeFigureFromItsCopy)
{
    m_player->Look.StartExtraAnimation("Happy");
    m_player->Render(Vector2());
    const std::vector<std::string> sheets = DrawnSheets();
    EXPECT_EQ(sheets.size(), 5u) << "shadow, glow, body, head and top of the copy";
    EXPECT_EQ(m_player->GetSprite().OverlayAnimation.GetName(), "") << "the body's own head is put away";
}

TEST_F(PlayerRenderTest, AHeldUpItemFloatsOverTheHeadWithItsSparkle)
{
    SKIP_UNLESS_BUILT(ZIRK::Filesys::g_FileManager.Exists("gfx/characters/helditem.anm2"), "the held item sprite");
    ItemConfig items;
    ASSERT_TRUE(items.LoadItems("items.xml", nullptr));
    m_player->SetItemConfig(&items);
    struct Case
    {
        bool trinket;
        int id;
        const char* picture;
    };
    for (const Case& c : {Case{false, 161, "collectible_161.png"}, Case{true, 23, "trinket_023.png"}})
    {
        SCOPED_TRACE(c.picture);
        if (c.trinket)
            m_player->Look.AnimateTrinket(c.id, "Pickup", "PlayerPickupSparkle");
        else
            m_player->Look.AnimateCollectible(c.id, "Pickup", "PlayerPickupSparkle");
        ASSERT_TRUE(m_player->Look.IsHoldingItem());
        m_player->Render(Vector2());
        // The lowest edge of the item's quads and the highest of the head's.
        float itemBottom = -1e9f;
        float headTop = 1e9f;
        int sparkles = 0;
        for (size_t i = 0; i < g_ImageManager.GetOrderedCount(); ++i)
        {
            const ImageBase* image = g_ImageManager.GetOrderedImage(i);
            // An image without a path gets an empty name, which matches none of the three searches
            // below; building the string from a null pointer would be undefined.
            const std::string name = image->GetPath() != nullptr ? image->GetPath() : "";
            const BatchBuffer& vertices = g_ImageManager.GetOrderedBatch(i)->Vertices;
            for (uint32_t v = vertices.GetFlushed(); v < vertices.GetCount(); ++v)
            {
                const float y = reinterpret_cast<const float*>(vertices.At(v))[1];
                // The edges take in each vertex, but the sparkle branch counts one vertex in four,
                // so sparkles ends up as a number of quads.
                if (name.find(c.picture) != std::string::npos)
                    itemBottom = std::max(itemBottom, y);
                else if (name.find("player_figure") != std::string::npos)
                    headTop = std::min(headTop, y);
                else if (name.find("helditem") != std::string::npos && v % 4 == 0)
                    ++sparkles;
            }
        }
        // Called for its change of frame and not for its result, so the next case starts with an
        // empty queue.
        DrawnSheets();
        EXPECT_GT(itemBottom, -1e9f) << "the item's picture is drawn";
        // y grows downwards, so the lowest edge has the largest y. The item may reach at most 8
        // below the top of the head.
        EXPECT_LT(itemBottom, headTop + 8.0f) << "at the top of the head, not at the feet";
        EXPECT_EQ(sparkles, 1) << "one glint flashes beside it";
    }
}

TEST_F(PlayerRenderTest, TheKeptPathReplaysAsAGhostPointByPoint)
{
    PowderTrail& ghost = m_player->KeptTrail;
    ghost.AddPoint({Vector2(200, 200), Vector2(), 0, 0, -1, 0});
    ghost.AddPoint({Vector2(210, 200), Vector2(), 0, 1, 0, 0});
    ghost.RewindReplay();
    ghost.Render(Vector2());
    // Taken as the unit for the next check, so the test does not depend on how many quads one
    // animation needs.
    const size_t oneSprite = DrawnSheets().size();
    EXPECT_GT(oneSprite, 0u) << "the first point shows its body animation";
    ghost.AdvanceReplay();
    ghost.Render(Vector2());
    EXPECT_EQ(DrawnSheets().size(), 2 * oneSprite) << "the second point draws its overlay too";
    // Two points were added, so this second step leaves the replay past the last of them.
    ghost.AdvanceReplay();
    ghost.Render(Vector2());
    EXPECT_TRUE(DrawnSheets().empty()) << "past the newest point the replay shows nothing";
}

} // namespace
