#include <gtest/gtest.h>

#include <cmath>

#include "TearWorld.h"
#include "core/ids/CollectibleIds.h"
#include "FlagBit.h"

namespace {

using ZIRK::Math::Vector2;

class TearGuidedTest : public ::testing::Test
{
protected:
    Entity_Tear* Guided(const Vector2& position, int32_t subtype = 0)
    {
        Entity_Tear* tear = m_world.SpawnTear(0, position, Vector2(), subtype);
        tear->SetParent(&m_world.World.Player);
        tear->SetTearFlags(Flag(60));
        return tear;
    }
    // Runs the tear's update on an absolute frame of the game.
    void UpdateOnFrame(Entity_Tear& tear, int32_t frame)
    {
        m_world.World.SetFrameCount(frame);
        tear.Update();
    }

    TearWorld m_world;
};

TEST_F(TearGuidedTest, TheRefreshComesEveryFireDelayFrames)
{
    m_world.World.Player.Stats.MaxFireDelay = 10;
    m_world.World.Player.Stats.Damage = 4.25f;
    Entity_Tear* tear = Guided(Vector2(320, 240));
    const int32_t start = (tear->GetSpawnFrame() / 10 + 1) * 10;
    for (int32_t frame = start + 1; frame < start + 10; ++frame)
    {
        tear->HitIndices.Insert(77);
        tear->SetCollisionDamage(99.0f);
        UpdateOnFrame(*tear, frame);
        EXPECT_TRUE(tear->HitIndices.Contains(77)) << "frame " << frame;
        EXPECT_FLOAT_EQ(tear->CollisionDamage, 99.0f) << "frame " << frame;
    }
    UpdateOnFrame(*tear, start + 10);
    EXPECT_EQ(tear->HitIndices.Count(), 0);
    EXPECT_FLOAT_EQ(tear->CollisionDamage, 4.25f) << "the player's damage again";
    EXPECT_TRUE(tear->HasTearFlag(60));
}

TEST_F(TearGuidedTest, AFastGuidedTearGrowsAndHitsHarderWithSpeed)
{
    m_world.World.Player.Stats.MaxFireDelay = 10;
    m_world.World.Player.Stats.Damage = 3.5f;
    const struct
    {
        float Speed;
        float Damage;
        float Scale;
    } cases[] = {{5.0f, 3.5f, 0.9f}, {15.0f, 3.5f * 3.5f + 6.0f, 0.9f + 0.55f}, {20.0f, 27.0f, 2.0f}, {30.0f, 27.0f, 2.0f}};
    for (const auto& c : cases)
    {
        Entity_Tear* tear = Guided(Vector2(320, 280), 2);
        tear->Velocity = Vector2(c.Speed, 0.0f);
        UpdateOnFrame(*tear, (tear->GetSpawnFrame() / 10 + 1) * 10);
        EXPECT_NEAR(tear->CollisionDamage, c.Damage, 1e-3f) << "speed " << c.Speed;
        EXPECT_NEAR(tear->Scale, c.Scale, 1e-4f) << "speed " << c.Speed;
        EXPECT_TRUE(tear->HasTearFlag(0)) << "fast tears pass obstacles";
        tear->Remove();
    }
}

TEST_F(TearGuidedTest, AChainOfChildrenCirclesTheTearAndGoesWithoutTheChainItem)
{
    Entity_Player& player = m_world.World.Player;
    for (bool chainItem : {true, false})
    {
        player.Inventory.CollectibleNum[CollectibleTearChain] = chainItem ? 1 : 0;
        Entity_Tear* tear = Guided(Vector2(320, 280));
        const int32_t born = tear->GetSpawnFrame();
        Entity_Tear* children[3] = {};
        Entity* previous = tear;
        for (int i = 0; i < 3; ++i)
        {
            // The last child is younger: it steers to a smaller circle.
            m_world.World.SetFrameCount(i == 2 ? born + 47 : born);
            children[i] = m_world.SpawnTear(0, Vector2(320, 280));
            previous->SetChild(children[i]);
            previous = children[i];
        }
        // Age 72 turns the circle by a whole 360 degrees.
        m_world.UpdateAt(*tear, 72);
        if (!chainItem)
        {
            for (Entity_Tear* child : children)
                EXPECT_FALSE(child->Exists()) << "without the item the chain goes";
            tear->Remove();
            continue;
        }
        const float radius = tear->Size * 2.0f;
        const float angles[3] = {0.0f, 120.0f, 240.0f};
        const float radii[3] = {radius, radius, radius * 25.0f / 50.0f};
        for (int i = 0; i < 3; ++i)
        {
            const Vector2 expected = Vector2::FromAngle(angles[i]) * radii[i];
            EXPECT_NEAR(children[i]->Velocity.X, expected.X, 1e-3f) << "child " << i;
            EXPECT_NEAR(children[i]->Velocity.Y, expected.Y, 1e-3f) << "child " << i;
            EXPECT_NEAR(children[i]->Scale, 0.5f, 1e-4f);
            EXPECT_FALSE(children[i]->HasTearFlag(12));
        }
        for (Entity_Tear* child : children)
            child->Remove();
        tear->Remove();
    }
}

TEST_F(TearGuidedTest, AGuidedTearWithoutItsParentTearGoes)
{
    Entity_Tear* parent = m_world.SpawnTear(0, Vector2(300, 280));
    Entity_Tear* tear = m_world.SpawnTear(0, Vector2(320, 280), Vector2(), 1);
    tear->SetParent(parent);
    tear->SetTearFlags(Flag(60));
    tear->ParentOffset = Vector2(30, 0);
    m_world.UpdateAt(*tear, 1);
    EXPECT_TRUE(tear->Exists());
    EXPECT_NEAR(tear->Position.Distance(parent->Position), 30.0f * (std::sin((tear->Index * 50 + 1) * 0.08f) * 0.5f + 1.0f),
                1e-3f)
        << "it orbits its parent at its offset";
    parent->Remove();
    m_world.UpdateAt(*tear, 2);
    EXPECT_FALSE(tear->Exists());
}

} // namespace

TEST_F(TearGuidedTest, TheHalfStepBetweenUpdatesGoesAtThreeQuartersDuringTheRoomsSlowDown)
{
    // Half the velocity between two updates, three quarters of that while the room is slowed; the
    // cases only lengthen the slow-down, as the room keeps the longer of two requests.
    const struct
    {
        int32_t SlowDown;
        bool Guided;
        float Step;
    } cases[] = {{0, true, 2.0f}, {0, false, 2.0f}, {1, true, 1.5f}, {1, false, 1.5f}};
    for (const auto& c : cases)
    {
        m_world.World.GetRoom().SetSlowDown(c.SlowDown);
        Entity_Tear* tear = c.Guided ? Guided(Vector2(200, 280)) : m_world.SpawnTear(0, Vector2(200, 280));
        tear->Velocity = Vector2(4, 0);
        tear->Friction = 1.0f;
        tear->UpdateMovement();
        EXPECT_NEAR(tear->Position.X, 200.0f + c.Step, 1e-4f) << "slow-down " << c.SlowDown << " guided " << c.Guided;
        EXPECT_EQ(tear->Velocity, Vector2(4, 0)) << "the tear keeps its own speed";
        tear->Remove();
    }
}
