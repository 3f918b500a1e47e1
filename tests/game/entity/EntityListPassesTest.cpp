/*
 * Checks two passes of the entity list: drawing ground shadows and updating players. The shadow
 * tests start a headless graphics manager, place dummies, run RenderShadows and read the queued
 * vertices back from the image manager's batches, comparing corners and order. The update test
 * steps a small world with interpolation on and off, while a player and a dummy write to one
 * shared vector, which gives the order of calls across both. Objects made on the stack are handed
 * to the list by address, so their lifetime matters at the end of each test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "EntityWorld.h"
#include "Graphics/Batch.h"
#include "Graphics/ImageBase.h"
#include "Graphics/ImageManager.h"
#include "Graphics/PC/Manager.h"
#include "Sound/SoundSourceBase.h"
#include "app/Manager.h"
#include "entity/Entity_Dummy.h"
#include "player/Entity_Player.h"

namespace {

using namespace ZIRK::Graphics;
using ZIRK::Math::Vector2;

// Position 3, colour 4, texture coordinate 2.
constexpr int kFloatsPerVertex = 9;

// A dummy that draws its own shadow, so the list's pass must leave it out.
class SelfShadowedDummy : public Entity_Dummy
{
public:
    // Returning true tells the list that the shadow is taken care of, so it queues none. The
    // counter shows that the list did ask.
    bool RenderShadowLayer(const Vector2&) override
    {
        ++ShadowRequests;
        return true;
    }

    int ShadowRequests = 0;
};

// The list's shadow pass over a headless graphics manager, where quads are queued but not drawn.
class ShadowPassTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The order matters: graphics first, then images, then an open frame for quads to be
        // queued in. TearDown goes the other way and drops the world first, while the image
        // manager its list relies on still runs.
        ASSERT_TRUE(g_GraphicsManager.InitHeadless());
        ASSERT_TRUE(g_ImageManager.Init());
        g_GraphicsManager.BeginFrame();
        // Made after the image manager, so that the list's shadow image can be found.
        m_world = std::make_unique<EntityWorld>();
    }
    void TearDown() override
    {
        m_world.reset();
        g_ImageManager.Shutdown();
        g_GraphicsManager.Shutdown();
    }

    Entity_Dummy& Place(Entity_Dummy& dummy, const Vector2& position, float shadowSize)
    {
        dummy.Init(10, 0, 0, 1);
        dummy.Position = position;
        dummy.ShadowSize = shadowSize;
        m_world->List().Add(&dummy);
        return dummy;
    }
    Entity_Dummy& Place(const Vector2& position, float shadowSize)
    {
        // Takes pool slots by position, one after another, so each call gets a different dummy
        // owned by the factory.
        return Place(m_world->Factory().GetDummies().At(m_next++), position, shadowSize);
    }

    // The corners (top-left, bottom-right) of every shadow quad queued, in order.
    static std::vector<std::pair<Vector2, Vector2>> ShadowQuads(const ImageBase* shadow)
    {
        std::vector<std::pair<Vector2, Vector2>> quads;
        for (size_t i = 0; i < g_ImageManager.GetOrderedCount(); ++i)
        {
            if (g_ImageManager.GetOrderedImage(i) != shadow)
                continue;
            const BatchBuffer& vertices = g_ImageManager.GetOrderedBatch(i)->Vertices;
            // Starts after the vertices already flushed, so just the waiting ones are read. Each
            // quad has four vertices, and the v + 3 test keeps an incomplete one from being read
            // past the end.
            for (uint32_t v = vertices.GetFlushed(); v + 3 < vertices.GetCount(); v += 4)
            {
                // Vertex 0 is the top-left corner and vertex 3 the bottom-right; the first two
                // floats of each are x and y.
                const auto* topLeft = reinterpret_cast<const float*>(vertices.At(v));
                const auto* bottomRight = reinterpret_cast<const float*>(vertices.At(v + 3));
                quads.emplace_back(Vector2(topLeft[0], topLeft[1]), Vector2(bottomRight[0], bottomRight[1]));
            }
        }
        return quads;
    }

    std::unique_ptr<EntityWorld> m_world;
    uint32_t m_next = 0;
};

TEST_F(ShadowPassTest, OneShadowUnderEveryVisibleLivingEntityInRenderOrder)
{
    ImageHandle shadow = g_ImageManager.FindImage("gfx/shadow.png");
    ASSERT_NE(shadow.Get(), nullptr) << "the bundled ground shadow";
    // The expected corners are worked out from this image size, so another image has to fail here
    // and not as a puzzling mismatch below.
    ASSERT_EQ(shadow->GetWidth(), 64u);
    ASSERT_EQ(shadow->GetHeight(), 32u);

    // Drawn later for being lower on the screen, though placed first.
    Place(Vector2(140, 200), 0.5f);
    Entity_Dummy& high = Place(Vector2(100, 160), 0.25f);
    high.PositionOffset = Vector2(20, 0);
    high.GetSprite().SetScale(Vector2(2, 1));
    // These three and the self-shadowed dummy must add no quad: one is invisible, one dead, one
    // has shadow size zero.
    Place(Vector2(200, 180), 0.5f).Visible = false;
    Place(Vector2(220, 180), 0.5f).Die();
    Place(Vector2(240, 180), 0.0f);
    SelfShadowedDummy own;
    Place(own, Vector2(260, 180), 0.5f);

    m_world->GetGame().ScreenShakeOffset = Vector2(1, 2);
    // Set to a known mode beforehand, so that the check after the pass can tell whether it was
    // restored.
    g_GraphicsManager.SetBlendMode(BlendMode::MODE_OPAQUE);
    m_world->List().RenderShadows(Vector2(3, 4));

    // Screen centre of a world point: ((480 - 338) / 2 + (x - 60) * 0.65, (270 - 182) / 2 + (y - 140) * 0.65),
    // then the render offset (3, 4) and the screen shake (1, 2).
    const std::vector<std::pair<Vector2, Vector2>> expected = {
        // (120, 160) at size 0.25 x 2: 32 by 16 around (114, 63).
        {Vector2(98, 55), Vector2(130, 71)},
        // (140, 200) at size 0.5: 32 by 16 around (127, 89).
        {Vector2(111, 81), Vector2(143, 97)},
    };
    // For the first quad, x is 71 + 60 * 0.65 + 3 + 1 = 114 and y is 44 + 20 * 0.65 + 4 + 2 = 63.
    // Its size is 64 * 0.25 * 2 = 32 by 32 * 0.25 * 2 = 16, so the sprite's x scale of 2 stretches
    // the height too, although its y scale is 1.
    EXPECT_EQ(ShadowQuads(shadow.Get()), expected);
    EXPECT_EQ(own.ShadowRequests, 1);
    EXPECT_EQ(g_GraphicsManager.GetBlendMode(), BlendMode(BlendMode::MODE_OPAQUE, false))
        << "the batch gives back the blend mode it chose";
    EXPECT_EQ(shadow->GetFlags() & ImageBase::FLAG_EXPLICIT_BATCH, 0u) << "the batch is closed";
    // This dummy lives on the stack and ends before TearDown destroys the world. Removing it and
    // stepping once makes the list let go of it first.
    own.Remove();
    m_world->Step();
}

// A player that notes whether each of its updates was the in-between one.
class RecordingPlayer : public Entity_Player
{
public:
    explicit RecordingPlayer(std::vector<const char*>& updates) : m_updates(updates) {}
    void Update() override
    {
        // The flag is read before the base update runs, so the note describes the state in which
        // the list made the call.
        m_updates.push_back(HasEntityFlags(EntityFlag::InterpolationUpdate) ? "player, in between" : "player");
        Entity_Player::Update();
    }

private:
    std::vector<const char*>& m_updates;
};

class NotingDummy : public Entity_Dummy
{
public:
    explicit NotingDummy(std::vector<const char*>& updates) : m_updates(updates) {}
    void Update() override
    {
        m_updates.push_back("dummy");
        Entity_Dummy::Update();
    }

private:
    std::vector<const char*>& m_updates;
};

TEST(EntityListPlayerUpdateTest, WithoutInterpolationPlayersAdvanceTwicePerLogicStep)
{
    struct Case
    {
        bool interpolation;
        std::vector<const char*> updates;
        float travelled;
    };
    // At a velocity of 2, one update moves the player 2 units. With interpolation off, a second
    // update follows after the dummy's and brings it to 4.
    const Case cases[] = {
        {true, {"player", "dummy"}, 2.0f},
        {false, {"player", "dummy", "player, in between"}, 4.0f},
    };
    const Vector2 start(200, 200);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.interpolation ? "interpolation on" : "interpolation off");
        std::vector<const char*> updates;
        RecordingPlayer player(updates);
        NotingDummy dummy(updates);
        ::Manager manager;
        manager.GetOptions().EnableInterpolation = c.interpolation ? 1 : 0;
        g_Manager = &manager;
        EntityWorld world;
        player.Init(1, 0, 0, 1);
        player.Position = start;
        player.Velocity = Vector2(2, 0);
        dummy.Init(10, 0, 0, 1);
        dummy.Position = Vector2(400, 300);
        world.GetGame().GetPlayerManager().AddPlayer(&player);
        world.List().Add(&player);
        world.List().Add(&dummy);

        world.Step();
        EXPECT_EQ(updates, c.updates);
        EXPECT_FLOAT_EQ(player.Position.X - start.X, c.travelled);
        // The in-between flag must be gone after the step, or the next ordinary update would skip
        // its timers.
        EXPECT_FALSE(player.HasEntityFlags(EntityFlag::InterpolationUpdate));
        // The player and the manager are local to this pass of the loop, so both global and world
        // must stop referring to them before they are destroyed.
        world.GetGame().GetPlayerManager().RemoveAllPlayers();
        g_Manager = nullptr;
    }
}

} // namespace
