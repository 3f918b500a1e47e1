/*
 * Checks the flags that steer a tear or let it act on things around it: turning, circling,
 * seeking, shrinking, bouncing off other tears, wrapping round the room and pulling. HighTear
 * keeps the tear from landing, and the tests then set its age through UpdateAt and read velocity,
 * position, target or colour. Several tests put the tear back in place before each update, so that
 * only the steering shows and not the distance flown.
 */
#include <gtest/gtest.h>

#include <map>

#include "TearWorld.h"
#include "roomgrid/RoomGrid.h"
#include "FlagBit.h"

namespace {

using ZIRK::Math::Vector2;

class TearSteeringTest : public ::testing::Test
{
protected:
    // A tear high enough never to land while the test steers it.
    Entity_Tear* HighTear(const Vector2& position, const Vector2& velocity, uint64_t flags)
    {
        Entity_Tear* tear = m_world.SpawnTear(0, position, velocity);
        tear->SetHeight(-5000.0f);
        tear->FallingSpeed = 0.0f;
        tear->SetTearFlags(flags);
        return tear;
    }

    TearWorld m_world;
};

TEST_F(TearSteeringTest, RightAngleTurnsFollowTheirScheduleByAge)
{
    Entity_Tear* tear = HighTear(Vector2(320, 280), Vector2(5, 0), Flag(31));
    std::map<int32_t, Vector2> velocityAt;
    for (int32_t age = 1; age <= 30; ++age)
    {
        // The position is pinned so that thirty updates of flight cannot carry the tear into a
        // wall, which could change its velocity too.
        tear->Position = Vector2(320, 280);
        m_world.UpdateAt(*tear, age);
        velocityAt[age] = tear->Velocity;
    }
    const struct
    {
        int32_t Age;
        // The tear turns aside and back three times: up at age 3 until 5, down at 12 until 15, up
        // again at 24 until 27. The cases sit on both sides of these changes.
        Vector2 Velocity;
    } cases[] = {{2, {5, 0}},  {3, {0, -5}}, {4, {0, -5}}, {5, {5, 0}},   {11, {5, 0}},
                 {12, {0, 5}}, {15, {5, 0}}, {24, {0, -5}}, {27, {5, 0}}, {30, {5, 0}}};
    for (const auto& c : cases)
    {
        EXPECT_NEAR(velocityAt[c.Age].X, c.Velocity.X, 1e-4f) << "age " << c.Age;
        EXPECT_NEAR(velocityAt[c.Age].Y, c.Velocity.Y, 1e-4f) << "age " << c.Age;
    }
}

TEST_F(TearSteeringTest, CirclingTearsTurnByTheParityOfTheirIndex)
{
    Entity_Player& player = m_world.World.Player;
    float sides[2] = {};
    for (int32_t index : {0, 1})
    {
        // The tear starts to the right of the player and moving down, so index 0 has to reverse it
        // while index 1 lets it run on.
        Entity_Tear* tear = HighTear(player.Position + Vector2(150, 0), Vector2(0, 4), Flag(16));
        tear->SetParent(&player);
        tear->TearIndex = index;
        m_world.UpdateAt(*tear, 1);
        EXPECT_NEAR(tear->Velocity.Length(), 4.0f, 1e-4f) << "circling keeps the speed";
        sides[index] = tear->Velocity.Y;
        tear->Remove();
    }
    EXPECT_NEAR(sides[0], -4.0f, 1e-4f) << "on the circle an even tear runs up the right side";
    EXPECT_NEAR(sides[1], 4.0f, 1e-4f);
}

TEST_F(TearSteeringTest, SeekingNeverPicksAnEnemyItAlreadyHit)
{
    // The fresh case shows that the gnat can be found from here; without it, finding no target in
    // the other case would prove nothing.
    for (bool hitBefore : {false, true})
    {
        Entity* gnat = m_world.Spawn(10, 0, Vector2(340, 280));
        ASSERT_NE(gnat, nullptr);
        Entity_Tear* tear = HighTear(Vector2(300, 280), Vector2(), Flag(2));
        if (hitBefore)
            tear->HitIndices.Insert(gnat->Index);
        // The target need not be picked on the first update, so the search gets up to 60 and stops
        // at the first pick.
        for (int32_t age = 1; age <= 60 && tear->GetTarget() == nullptr; ++age)
        {
            tear->Position = Vector2(300, 280);
            m_world.UpdateAt(*tear, age);
        }
        EXPECT_EQ(tear->GetTarget(), hitBefore ? nullptr : gnat) << (hitBefore ? "hit before" : "fresh");
        tear->Remove();
        gnat->Remove();
    }
}

TEST_F(TearSteeringTest, DwindlingTearsVanishAfterNineUpdates)
{
    Entity_Tear* tear = HighTear(Vector2(320, 280), Vector2(), Flag(21));
    tear->SetCollisionDamage(10.0f);
    for (int32_t age = 1; age <= 8; ++age)
        m_world.UpdateAt(*tear, age);
    EXPECT_FALSE(tear->IsDead()) << "base scale 0.28 is still above 0.25";
    m_world.UpdateAt(*tear, 9);
    EXPECT_TRUE(tear->IsDead());
    // This cause differs from the 4 and 8 of the splash tests, so a tear that shrank away can be
    // told from one that landed or hit.
    EXPECT_EQ(tear->DeathFlags, 0x10);
}

TEST_F(TearSteeringTest, OfTwoBouncingTearsTheLaterOneTradesSpeedAndPushesApart)
{
    Entity_Tear* first = HighTear(Vector2(300, 280), Vector2(), Flag(56));
    Entity_Tear* second = HighTear(Vector2(305, 280), Vector2(-4, 0), Flag(56));
    // Which tear acts depends on the order of the indices, so the test is only valid if the first
    // has the lower one.
    ASSERT_LT(first->Index, second->Index);
    m_world.RunCollisionPass();
    m_world.UpdateAt(*first, 1);
    EXPECT_EQ(first->Velocity, Vector2()) << "the earlier tear does not act";
    m_world.UpdateAt(*second, 1);
    // The difference of -4 times 1.1 gives the first tear -4.4. The second keeps -4 + 4.4 = 0.4,
    // and its own update then applies the friction of 0.96; the first is not updated again, so it
    // shows none.
    EXPECT_NEAR(first->Velocity.X, -4.4f, 1e-4f);
    EXPECT_NEAR(second->Velocity.X, 0.4f * 0.96f, 1e-4f) << "1.1 times the difference, then the friction";
    // The tears are pushed apart to nine tenths of their combined size, each taking half of what
    // is missing. If the sizes added up to 20, the reach would be 18, and at 5 apart the first
    // would move 6.5 to the left.
    const float reach = (first->Size + second->Size) * 0.9f;
    EXPECT_NEAR(first->Position.X, 300.0f - (reach - 5.0f) * 0.5f, 1e-3f);
}

TEST_F(TearSteeringTest, WrappingTearsComeBackOnTheOtherSideOrToTheirRider)
{
    const RoomGrid& grid = m_world.World.GetRoom().GetGrid();
    // Well past the right edge and without velocity, so any change of position comes from the
    // wrapping.
    const Vector2 outside(grid.GetBottomRightPos().X + 120.0f, 280.0f);
    Entity_Tear* tear = HighTear(outside, Vector2(), Flag(36));
    m_world.UpdateAt(*tear, 1);
    EXPECT_LT(tear->Position.X, grid.GetTopLeftPos().X) << "across the room to the left";

    Entity_Tear* rider = HighTear(outside, Vector2(), Flag(36) | Flag(40));
    rider->SetParent(&m_world.World.Player);
    m_world.UpdateAt(*rider, 1);
    EXPECT_EQ(rider->Position, m_world.World.Player.Position);
}

TEST_F(TearSteeringTest, WrappingTearsCycleNineColoursEveryOtherFrame)
{
    Entity_Tear* tear = HighTear(Vector2(320, 280), Vector2(), Flag(36));
    const struct
    {
        int32_t Age;
        float ColorizeG;
        float TintR;
    } cases[] = {{2, 0.66f, 1.0f}, {6, 0.66f, 1.0f}, {10, 0.0f, 0.0f}, {16, 0.0f, 1.0f}, {18, 0.33f, 1.0f}};
    // Even ages fall on the frames the colour changes.
    tear->Index = tear->GetSpawnFrame() % 2;
    for (const auto& c : cases)
    {
        m_world.UpdateAt(*tear, c.Age);
        EXPECT_FLOAT_EQ(tear->GetColor().Colorize[1], c.ColorizeG) << "age " << c.Age;
        EXPECT_FLOAT_EQ(tear->GetColor().Tint[0], c.TintR) << "age " << c.Age;
    }
}

} // namespace

TEST_F(TearSteeringTest, APullingTearDrawsEnemiesAndPickupsWithinReach)
{
    // Enemy pull 40 and pickup pull 10, over the distance (at least 5) and the friction, within 250.
    const struct
    {
        int32_t Type;
        float Distance;
        // An enemy at 100 gets 40 / 100 / 0.5 = 0.8. At 2 the distance counts as 5, giving 40 / 5
        // / 0.5 = 16, and a pickup at 50 gets 10 / 50 / 0.5 = 0.4. The pairs 249 and 251 straddle
        // the limit.
        float Pull;
    } cases[] = {{10, 100.0f, 0.8f}, {10, 2.0f, 16.0f}, {10, 249.0f, 40.0f / 249.0f / 0.5f},
                 {10, 251.0f, 0.0f},  {5, 50.0f, 0.4f},  {5, 260.0f, 0.0f}};
    for (const auto& c : cases)
    {
        Entity* other = m_world.Spawn(c.Type, c.Type == 5 ? 20 : 0, Vector2(40, 280));
        ASSERT_NE(other, nullptr);
        // Appearing is cleared and velocity and friction are set by hand, so the velocity read
        // later is the pull alone.
        other->ClearEntityFlags(EntityFlag::Appearing);
        other->Velocity = Vector2();
        other->Friction = 0.5f;
        Entity_Tear* tear = HighTear(Vector2(40.0f + c.Distance, 280.0f), Vector2(), Flag(23));
        // Only the tear is updated; the other entity does not move by itself. The tear stands to
        // its right, so the pull must be along positive X.
        m_world.UpdateAt(*tear, 1);
        EXPECT_NEAR(other->Velocity.X, c.Pull, 1e-4f) << "type " << c.Type << " at " << c.Distance;
        EXPECT_NEAR(other->Velocity.Y, 0.0f, 1e-4f);
        // Both are removed so that neither pulls nor is pulled in the next case.
        tear->Remove();
        other->Remove();
    }
}
