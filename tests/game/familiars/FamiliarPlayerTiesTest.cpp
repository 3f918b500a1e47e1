#include <gtest/gtest.h>

#include "FamiliarWorld.h"

// What a player keeps for some of its familiars: the count of its blue flies and spiders and
// where its head orbital stands. Each goes with its familiar.
namespace {

using ZIRK::Math::Vector2;

constexpr int32_t kHeadOrbital = 68;
constexpr int32_t kBlueFly = 43;
constexpr int32_t kBlueSpider = 73;
constexpr int32_t kFamiliarPlayerTiesFollower = 1;
// Five updates of the appear phase, then the orbit runs.
constexpr int32_t kAppearSteps = 6;

class FamiliarPlayerTiesTest : public ::testing::Test
{
protected:
    FamiliarWorld m_world;
};

TEST_F(FamiliarPlayerTiesTest, TheHeadOrbitalPublishesItsRingOffsetEveryStepAndClearsItWhenRemoved)
{
    Entity_Familiar* head = m_world.Spawn(kHeadOrbital, m_world.Player.Position);
    ASSERT_NE(head, nullptr);
    m_world.Step(kAppearSteps);
    Vector2 previous = m_world.Player.OrbitalOffset;
    for (int32_t step = 0; step < 8; ++step)
    {
        m_world.Step();
        const Vector2 offset = m_world.Player.OrbitalOffset;
        // On the ellipse of layer 1, radii 35 and 30.
        const float onRing = (offset.X / 35.0f) * (offset.X / 35.0f) + (offset.Y / 30.0f) * (offset.Y / 30.0f);
        EXPECT_NEAR(onRing, 1.0f, 1e-3f) << "step " << step;
        // The familiar came to that place in the same step, closer than a step's turn (about 1.6).
        EXPECT_NEAR(head->Position.X - m_world.Player.Position.X, offset.X, 0.5f) << "step " << step;
        EXPECT_NEAR(head->Position.Y - m_world.Player.Position.Y, offset.Y, 0.5f) << "step " << step;
        EXPECT_NE(offset, previous) << "it turns round the player, step " << step;
        previous = offset;
    }
    head->Remove();
    EXPECT_EQ(m_world.Player.OrbitalOffset, Vector2());
}

TEST_F(FamiliarPlayerTiesTest, OnlyTheHeadOrbitalClearsTheOffsetWhenItGoes)
{
    m_world.Player.OrbitalOffset = Vector2(35.0f, 0.0f);
    Entity_Familiar* other = m_world.Spawn(kFamiliarPlayerTiesFollower);
    ASSERT_NE(other, nullptr);
    other->Remove();
    EXPECT_EQ(m_world.Player.OrbitalOffset, Vector2(35.0f, 0.0f));
}

TEST_F(FamiliarPlayerTiesTest, ABlueFlyOrSpiderLeavesItsPlayersCountOnceWhenItGoes)
{
    struct Row
    {
        int32_t Variant;
        int32_t SubType;
        int32_t Before;
        int32_t Flies;
        int32_t Spiders;
    };
    // A locust (a fly of subtype 1 to 5) is not one of the blue flies counted; an uncounted
    // fly or spider (a kill's spider) leaves a count of zero at zero.
    const Row rows[] = {{kBlueFly, 0, 3, 2, 3},    {kBlueFly, 1, 3, 3, 3}, {kBlueFly, 5, 3, 3, 3},
                        {kBlueSpider, 0, 3, 3, 2}, {kFamiliarPlayerTiesFollower, 0, 3, 3, 3}, {kBlueFly, 0, 0, 0, 0},
                        {kBlueSpider, 0, 0, 0, 0}};
    for (const Row& row : rows)
    {
        m_world.Player.NumBlueFlies = row.Before;
        m_world.Player.NumBlueSpiders = row.Before;
        Entity_Familiar* familiar = m_world.Spawn(row.Variant, Vector2(200.0f, 200.0f), row.SubType);
        ASSERT_NE(familiar, nullptr);
        // Killed, then removed again by the step that finds it dead.
        familiar->Kill();
        familiar->Remove();
        EXPECT_EQ(m_world.Player.GetNumBlueFlies(), row.Flies) << row.Variant << "/" << row.SubType;
        EXPECT_EQ(m_world.Player.GetNumBlueSpiders(), row.Spiders) << row.Variant << "/" << row.SubType;
    }
}

} // namespace
