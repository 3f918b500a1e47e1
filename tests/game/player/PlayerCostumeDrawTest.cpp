/*
 * Compares the quads queued by the player's head and body renders with those of single sprite
 * layers, so that a test can tell whose layer was drawn. The fixture starts headless graphics and
 * the image manager before it builds the player's world, and takes them down in reverse.
 * Measurements go through TakeQuads, which reads what is queued and then starts a new frame; the
 * render helpers call it once to drop what is pending and once to collect. The tests measure the
 * bare player first, change the costumes, then measure again.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <vector>

#include "BuildDir.h"
#include "Graphics/Batch.h"
#include "Graphics/ImageManager.h"
#include "Graphics/PC/Manager.h"
#include "PlayerHoldingsWorld.h"
#include "RequireContent.h"

// A costume layer is drawn in place of the player's own layer of its slot: a worn thing in a
// spare slot adds to the figure, a costume of the head slot replaces the player's head.
namespace {

using namespace ZIRK::Graphics;
using ZIRK::Math::Vector2;

constexpr const char* kItems = R"(<items version="1" gfxroot="gfx/items/">
  <passive id="1" name="Head Charm" />
  <passive id="9" name="Cloak" />
</items>)";
// Null item 7's sheet draws a whole head and sits in the head slot itself.
constexpr const char* kCostumes = R"(<costumes anm2root="gfx/characters/">
  <costume id="1" anm2path="costume_001.anm2" type="passive" priority="1" />
  <costume id="9" anm2path="costume_009.anm2" type="passive" priority="1" />
  <costume id="7" anm2path="costume_null_07.anm2" type="none" priority="3" />
  <costume id="8" anm2path="costume_null_08.anm2" type="none" priority="3" />
</costumes>)";

// Used both as a layer index of the player's own sprite and as an index into LayerMap, so the two
// numberings must agree. The same goes for the body slot below.
constexpr int32_t kDrawOwnHeadSlot = 4;
constexpr int32_t kOwnBodySlot = 1;

// Equality compares the floats exactly, so a layer drawn alone must land on the same coordinates
// as inside a head or body render. That is why the render helpers all draw at kPlace.
struct Quad
{
    float Left, Top, Right, Bottom;
    bool operator==(const Quad&) const = default;
};

class PlayerCostumeDrawTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SKIP_UNLESS_BUILT(std::filesystem::exists(BuildDir() + "/resources/gfx/characters/costume_null_07.anm2"),
                          "costume sprites");
        ASSERT_TRUE(g_GraphicsManager.InitHeadless());
        ASSERT_TRUE(g_ImageManager.Init());
        g_GraphicsManager.BeginFrame();
        m_world = std::make_unique<PlayerHoldingsWorld>(kItems, kCostumes);
        Player().Visible = true;
        ASSERT_TRUE(Player().GetSprite().Loaded);
    }
    void TearDown() override
    {
        // GoogleTest calls TearDown even after SetUp skipped or failed, so the pointer may still
        // be null here; reset accepts that.
        m_world.reset();
        g_ImageManager.Shutdown();
        g_GraphicsManager.Shutdown();
    }

    RecordingPlayer& Player() { return m_world->Player(); }

    // The quads queued since the last call, in order, as their corners' bounds.
    static std::vector<Quad> TakeQuads()
    {
        std::vector<Quad> quads;
        for (size_t i = 0; i < g_ImageManager.GetOrderedCount(); ++i)
        {
            const BatchBuffer& vertices = g_ImageManager.GetOrderedBatch(i)->Vertices;
            // Starts at the flushed mark and takes four vertices to a quad; an incomplete last
            // group is dropped. With 10 vertices and none flushed, v takes 0 and 4 and stops at 8.
            for (uint32_t v = vertices.GetFlushed(); v + 3 < vertices.GetCount(); v += 4)
            {
                // Starts inside out, so that the first corner replaces all four bounds.
                Quad quad{1e9f, 1e9f, -1e9f, -1e9f};
                for (uint32_t corner = v; corner < v + 4; ++corner)
                {
                    // Relies on a vertex beginning with its x and y as two floats, whatever
                    // follows them.
                    const float* xy = reinterpret_cast<const float*>(vertices.At(corner));
                    quad.Left = std::min(quad.Left, xy[0]);
                    quad.Top = std::min(quad.Top, xy[1]);
                    quad.Right = std::max(quad.Right, xy[0]);
                    quad.Bottom = std::max(quad.Bottom, xy[1]);
                }
                quads.push_back(quad);
            }
        }
        // The frame ends only after its vertices were read.
        g_GraphicsManager.Present();
        g_GraphicsManager.BeginFrame();
        return quads;
    }

    std::vector<Quad> Head()
    {
        TakeQuads();
        Player().Look.RenderHead(kPlace);
        return TakeQuads();
    }
    std::vector<Quad> Body()
    {
        TakeQuads();
        Player().Look.RenderBody(kPlace);
        return TakeQuads();
    }
    // What a sprite's one layer draws at the player's place.
    static std::vector<Quad> LayerAlone(ANM2& sprite, int32_t layer)
    {
        TakeQuads();
        sprite.RenderLayer(layer, kPlace);
        return TakeQuads();
    }
    std::vector<Quad> OwnLayer(int32_t slot) { return LayerAlone(Player().GetSprite(), slot); }
    // The slot must be drawn by a costume: an index of -1 would be cast to a huge size_t. The
    // costume's own layer index may differ from the slot.
    std::vector<Quad> CostumeLayer(int32_t slot)
    {
        const PlayerCostumes::Layer& mapped = Player().Costumes.LayerMap[slot];
        return LayerAlone(Player().Costumes.Entries[static_cast<size_t>(mapped.CostumeIndex)].Sprite,
                          mapped.LayerIndex);
    }
    static bool Contains(const std::vector<Quad>& drawn, const std::vector<Quad>& part)
    {
        // An empty part is refused because std::search finds it in anything. Otherwise the part
        // must appear as one unbroken run in the same order.
        return !part.empty() && std::search(drawn.begin(), drawn.end(), part.begin(), part.end()) != drawn.end();
    }

    static constexpr Vector2 kPlace{200.0f, 150.0f};
    std::unique_ptr<PlayerHoldingsWorld> m_world;
};

TEST_F(PlayerCostumeDrawTest, AWornCostumeAddsToTheHeadAndTheBodyUnderIt)
{
    const std::vector<Quad> ownHead = OwnLayer(kDrawOwnHeadSlot);
    const std::vector<Quad> ownBody = OwnLayer(kOwnBodySlot);
    ASSERT_FALSE(ownHead.empty());
    ASSERT_FALSE(ownBody.empty());
    const size_t headBefore = Head().size();
    const size_t bodyBefore = Body().size();

    Player().Costumes.Add(m_world->Items().GetCollectible(9), false);
    EXPECT_EQ(Player().Costumes.LayerMap[kDrawOwnHeadSlot].CostumeIndex, -1) << "a spare slot, not the head's own";
    const std::vector<Quad> head = Head();
    const std::vector<Quad> body = Body();
    EXPECT_EQ(head.size(), headBefore + 1);
    EXPECT_EQ(body.size(), bodyBefore + 1);
    EXPECT_TRUE(Contains(head, ownHead)) << "the player's own head still shows";
    EXPECT_TRUE(Contains(body, ownBody)) << "the player's own body still shows";
}

TEST_F(PlayerCostumeDrawTest, ACostumeOfTheHeadAndBodySlotsIsDrawnInPlaceOfThePlayersOwn)
{
    const std::vector<Quad> ownHead = OwnLayer(kDrawOwnHeadSlot);
    const size_t headBefore = Head().size();
    const size_t bodyBefore = Body().size();

    Player().Costumes.Add(m_world->Items().GetNullItem(8), false);
    ASSERT_GE(Player().Costumes.LayerMap[kDrawOwnHeadSlot].CostumeIndex, 0);
    ASSERT_GE(Player().Costumes.LayerMap[kOwnBodySlot].CostumeIndex, 0);
    const std::vector<Quad> head = Head();
    const std::vector<Quad> body = Body();
    // The count alone would also hold if the costume were ignored; the Contains checks below rule
    // that out.
    EXPECT_EQ(head.size(), headBefore) << "one head drawn, not two";
    EXPECT_EQ(body.size(), bodyBefore) << "one body drawn, not two";
    EXPECT_TRUE(Contains(head, CostumeLayer(kDrawOwnHeadSlot)));
    EXPECT_TRUE(Contains(body, CostumeLayer(kOwnBodySlot)));

    // A worn costume over a head costume: both show, the player's own head does not.
    Player().Costumes.Add(m_world->Items().GetCollectible(1), false);
    const std::vector<Quad> dressed = Head();
    EXPECT_EQ(dressed.size(), headBefore + 1);
    EXPECT_TRUE(Contains(dressed, CostumeLayer(kDrawOwnHeadSlot)));

    Player().Costumes.Remove(m_world->Items().GetNullItem(8));
    // The charm is still worn, so the own head is looked for within the result instead of being
    // compared with all of it.
    EXPECT_TRUE(Contains(Head(), ownHead)) << "the player's own head is back";
}

} // namespace
