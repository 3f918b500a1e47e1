/*
 * Steps spawned tears through chosen ages with UpdateAt and checks what their flags make of them:
 * a pulsing bounce, a hover that bursts into a ring or merges with another, and a link between two
 * tears. The fixture fixes the player's fire delay, damage and shot speed first, because the
 * expected periods and lifetimes are worked out for those values. Where tears act on each other, a
 * collision pass runs before the update whose result is checked.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "TearWorld.h"
#include "FlagBit.h"

namespace {

using ZIRK::Math::Vector2;

class TearModesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The fire delay of 10 underlies the life of 80 and the growth by a fifth expected below;
        // another value would move both.
        m_world.World.Player.Stats.MaxFireDelay = 10;
        m_world.World.Player.Stats.Damage = 3.5f;
        m_world.World.Player.Stats.ShotSpeed = 1.0f;
    }

    Entity_Tear* Hovering(const Vector2& position, uint64_t flags)
    {
        Entity_Tear* tear = m_world.SpawnTear(0, position);
        tear->SetTearFlags(Flag(57) | flags);
        return tear;
    }

    TearWorld m_world;
};

TEST_F(TearModesTest, AGuidedBouncingTearPulsesOncePerPeriod)
{
    m_world.World.Player.Stats.TearFlags = Flag(59);
    Entity_Tear* tear = m_world.SpawnTear(0, Vector2(320, 280));
    tear->SetParent(&m_world.World.Player);
    tear->SetTearFlags(Flag(59) | Flag(60));
    tear->SetHeight(-20.0f);
    EXPECT_EQ(tear->GetPulsePeriodBase(), 18);
    const struct
    {
        int32_t Age;
        float Offset;
        // The offset repeats with the period of 18 while the count goes on rising: ages 9 and 27
        // both sit at the full height of -20 with 0 and 1 bounces, ages 20 and 38 both at -6.8404
        // with 1 and 2.
        int32_t Bounces;
    } cases[] = {{9, -20.0f, 0}, {17, -3.4730f, 0}, {20, -6.8404f, 1}, {27, -20.0f, 1}, {38, -6.8404f, 2}};
    int32_t age = 0;
    for (const auto& c : cases)
    {
        // Each age is stepped through because bounces accumulate, and age carries over between
        // cases, so the cases must stay in ascending order.
        while (age < c.Age)
            m_world.UpdateAt(*tear, ++age);
        EXPECT_NEAR(tear->PositionOffset.Y, c.Offset, 1e-3f) << "age " << c.Age;
        EXPECT_EQ(tear->BounceCount, c.Bounces) << "age " << c.Age;
        EXPECT_FALSE(tear->IsDead()) << "each landing bounces it back";
    }
}

TEST_F(TearModesTest, AHoverTearBurstsIntoARingOnceLargeEnough)
{
    const struct
    {
        uint64_t Flags;
        // Either flag makes the ring half as large again, and both compound: 8 becomes 12, then
        // 18.
        size_t Shots;
    } cases[] = {{0, 8}, {Flag(6), 12}, {Flag(18), 12}, {Flag(6) | Flag(18), 18}};
    for (const auto& c : cases)
    {
        Entity_Tear* tear = Hovering(Vector2(200, 200), c.Flags);
        tear->SetScale(2.9f);
        m_world.UpdateAt(*tear, 11);
        ASSERT_TRUE(tear->Exists()) << "below the burst size of 3";
        tear->SetScale(3.0f);
        m_world.UpdateAt(*tear, 12);
        EXPECT_FALSE(tear->Exists());
        const std::vector<Entity*> shots = m_world.Living(2);
        ASSERT_EQ(shots.size(), c.Shots);
        for (size_t i = 0; i < shots.size(); ++i)
        {
            // The shots must come in angular order, evenly spaced from 0 degrees: in a ring of 12,
            // shot 3 is expected at 90.
            const float angle = 360.0f * static_cast<float>(i) / static_cast<float>(c.Shots);
            const Vector2 expected = Vector2::FromAngle(angle) * 10.0f;
            EXPECT_NEAR(shots[i]->Velocity.X, expected.X, 1e-3f) << i;
            EXPECT_NEAR(shots[i]->Velocity.Y, expected.Y, 1e-3f) << i;
            auto* shot = dynamic_cast<Entity_Tear*>(shots[i]);
            EXPECT_FLOAT_EQ(shot->BaseScale, 1.5f);
            EXPECT_FALSE(shot->HasTearFlag(57)) << "the ring does not hover again";
            // The ring is cleared so that the next case counts its own shots only.
            shot->Remove();
        }
    }
}

TEST_F(TearModesTest, AHoverTearBurstsWhenOldEnough)
{
    Entity_Tear* tear = Hovering(Vector2(200, 200), 0);
    for (int32_t age = 1; age < 80; ++age)
        m_world.UpdateAt(*tear, age);
    EXPECT_TRUE(tear->Exists());
    m_world.UpdateAt(*tear, 80);
    EXPECT_FALSE(tear->Exists()) << "ten frames of fire delay make a life of 80";
}

TEST_F(TearModesTest, OfTwoEqualHoverTearsTheOtherAbsorbsTheOneUpdating)
{
    Entity_Tear* first = Hovering(Vector2(200, 200), 0);
    Entity_Tear* second = Hovering(Vector2(204, 200), 0);
    // Unequal damages make the merge visible: the survivor must end with 3 + 4 = 7.
    first->SetCollisionDamage(3.0f);
    second->SetCollisionDamage(4.0f);
    m_world.RunCollisionPass();
    m_world.UpdateAt(*first, 2);
    EXPECT_FALSE(first->Exists());
    EXPECT_TRUE(second->Exists());
    EXPECT_FLOAT_EQ(second->BaseScale, 1.2f) << "grown by a fifth for a fire delay of 10";
    EXPECT_FLOAT_EQ(second->CollisionDamage, 7.0f);

    Entity_Tear* larger = Hovering(Vector2(200, 200), 0);
    // At 2.0 against the survivor's 1.2 the updating tear now wins, so size decides first and
    // updating matters only between equals.
    larger->SetScale(2.0f);
    m_world.RunCollisionPass();
    m_world.UpdateAt(*larger, 2);
    EXPECT_TRUE(larger->Exists());
    EXPECT_FALSE(second->Exists()) << "the larger one takes the smaller";
}

TEST_F(TearModesTest, LinkedTearsPairUpOnce)
{
    Entity_Tear* first = m_world.SpawnTear(0, Vector2(300, 280));
    Entity_Tear* second = m_world.SpawnTear(0, Vector2(500, 280));
    for (Entity_Tear* tear : {first, second})
    {
        tear->SetHeight(-5000.0f);
        tear->SetTearFlags(Flag(55));
    }
    // One pass serves both updates. The link is held by one side only, so the second tear, finding
    // itself already chosen, stays without a partner.
    m_world.RunCollisionPass();
    m_world.UpdateAt(*first, 1);
    EXPECT_EQ(first->GetLinkPartner(), second) << "the nearest tear within 360";
    m_world.UpdateAt(*second, 1);
    EXPECT_EQ(second->GetLinkPartner(), nullptr) << "its partner already points at it";
}

} // namespace
