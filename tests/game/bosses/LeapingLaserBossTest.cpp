/*
 * Drives the type 81 boss into single states and checks what its routine does there: splitting,
 * leaping, firing laser crosses, charging and spreading shots. Most tests spawn it in a fresh
 * seeded world, write its state and animation by hand, then alternate the routine with a sprite
 * update, because attacks go off on animation events. Those loops do not step the world itself.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "RoutineWorld.h"
#include "ai/bosses/BossRoutines.h"
#include "entity/Entity_NPC.h"
#include "weapons/Entity_Laser.h"

namespace {

using ZIRK::Math::Vector2;

// The spawn may give null, so callers assert on the result. Velocity is cleared so that motion
// picked up while waking does not leak into what a test measures.
Entity_NPC* Beast(RoutineWorld& world, int32_t variant, Vector2 at = CellCentre(7, 4))
{
    Entity_NPC* boss = world.SpawnAwake(81, variant, at);
    if (boss != nullptr)
        boss->Velocity = Vector2();
    return boss;
}

// Calls the routine before the sprite on each frame, as the tests' own loops do, and leaves as
// soon as the state changes.
void RunBeastState(Entity_NPC& boss, int32_t state, int frames)
{
    for (int frame = 0; frame < frames && boss.State == state; ++frame)
    {
        AI_Type81(boss);
        boss.GetSprite().Update();
    }
}

TEST(LeapingLaserBossTest, OnlyTheUnsplitBaseFormSplitsAndOnlyBelowHalf)
{
    // The limit is strict: exactly 0.5 of full health does not split, 0.49 does. State 13 is the
    // split, and a boss whose SpawnerType is 81 counts as a copy and stays whole even at 0.1.
    const struct
    {
        int32_t Variant;
        float Fraction;
        bool Copy;
        bool Splits;
    } cases[] = {
        {0, 0.5f, false, false}, {0, 0.49f, false, true}, {1, 0.1f, false, false}, {0, 0.1f, true, false},
    };
    for (const auto& c : cases)
    {
        RoutineWorld world(51);
        Entity_NPC* boss = Beast(world, c.Variant);
        ASSERT_NE(boss, nullptr);
        if (c.Copy)
            boss->SpawnerType = 81;
        boss->HitPoints = boss->MaxHitPoints * c.Fraction;
        AI_Type81(*boss);
        EXPECT_EQ(boss->State == 13, c.Splits) << c.Variant << " " << c.Fraction << " copy " << c.Copy;
    }
}

TEST(LeapingLaserBossTest, ABlowFromAboveHalfToNothingLeavesItOneHitPointToSplit)
{
    RoutineWorld world(52);
    Entity_NPC* boss = Beast(world, 0);
    ASSERT_NE(boss, nullptr);
    // Health goes below zero without the routine ever seeing it under half, so the next call has
    // to bring the boss back with 1 hit point and enter state 13.
    boss->HitPoints = -5.0f;
    boss->Die();
    AI_Type81(*boss);
    EXPECT_FALSE(boss->IsDead());
    EXPECT_FLOAT_EQ(boss->HitPoints, 1.0f);
    EXPECT_EQ(boss->State, 13);
}

TEST(LeapingLaserBossTest, TheSplitLeavesTwoSmallerCopiesWithHalfTheirHealth)
{
    RoutineWorld world(53);
    Entity_NPC* boss = Beast(world, 0);
    ASSERT_NE(boss, nullptr);
    const Vector2 at = boss->Position;
    boss->HitPoints = 10.0f;
    AI_Type81(*boss);
    RunBeastState(*boss, 13, 90);
    EXPECT_TRUE(boss->IsDead());
    std::vector<Entity_NPC*> copies;
    for (Entity* entity : world.Living(81, 0))
        copies.push_back(static_cast<Entity_NPC*>(entity));
    ASSERT_EQ(copies.size(), 2u);
    for (Entity_NPC* copy : copies)
    {
        EXPECT_EQ(copy->SpawnerType, 81);
        EXPECT_FLOAT_EQ(copy->GetScale(), 0.75f);
        EXPECT_FLOAT_EQ(copy->HitPoints, copy->MaxHitPoints * 0.5f);
        EXPECT_FLOAT_EQ(copy->Position.Y, at.Y - 20.0f);
    }
    // The copies stand 60 apart; the absolute value leaves open which of them is on the left.
    EXPECT_FLOAT_EQ(std::abs(copies[0]->Position.X - copies[1]->Position.X), 60.0f);
    EXPECT_EQ(world.Living(1000, 15).size(), 3u);
}

TEST(LeapingLaserBossTest, TheLeapPushIsKeptBetweenEightAndFifteen)
{
    // The target is first kept 100 inside the room; the push is a twentieth of the way there.
    const struct
    {
        int Column;
        // Offset runs from the boss to the player. At 100 the twentieth is 5 and is raised to 8;
        // at 200 it is 10 and stands; at 400 the room margin shortens the way to 280, giving 14. A
        // zero offset gives no push, since the lower limit does not apply to it.
        Vector2 Offset;
        float Length;
    } cases[] = {{10, {0.0f, 0.0f}, 0.0f}, {10, {100.0f, 0.0f}, 8.0f}, {10, {-200.0f, 0.0f}, 10.0f},
                 {10, {-400.0f, 0.0f}, 14.0f}, {13, {-500.0f, 0.0f}, 15.0f}};
    for (const auto& c : cases)
    {
        RoutineWorld world(54);
        Entity_NPC* boss = Beast(world, 0, CellCentre(c.Column, 4));
        ASSERT_NE(boss, nullptr);
        world.Player().Position = boss->Position + c.Offset;
        boss->State = 10;
        boss->StateFrame = 0;
        boss->GetSprite().Play("Attack2", true);
        for (int frame = 0; frame < 30 && boss->V1.Y == 0.0f; ++frame)
        {
            AI_Type81(*boss);
            boss->GetSprite().Update();
        }
        EXPECT_FLOAT_EQ(boss->V1.Y, 1.0f);
        EXPECT_NEAR(boss->TargetPosition.Length(), c.Length, 1e-3f) << c.Offset.X;
        // The push fades by a fifth each frame.
        boss->Velocity = Vector2();
        // Velocity starts from zero here, so its length is what this one call adds: the whole
        // push, although V1.Y reads 0.8 afterwards.
        AI_Type81(*boss);
        EXPECT_FLOAT_EQ(boss->V1.Y, 0.8f);
        EXPECT_NEAR(boss->Velocity.Length(), c.Length, 1e-3f);
    }
}

// Angles come back sorted so they can be compared whatever order the lasers are listed in;
// timeouts stay in list order and do not pair up with them.
std::vector<float> CrossAngles(RoutineWorld& world, std::vector<int32_t>* timeouts = nullptr)
{
    std::vector<float> angles;
    for (Entity* entity : world.Living(7))
    {
        const auto* laser = static_cast<const Entity_Laser*>(entity);
        angles.push_back(laser->AngleDegrees);
        if (timeouts != nullptr)
            timeouts->push_back(laser->Timeout);
    }
    std::sort(angles.begin(), angles.end());
    return angles;
}

TEST(LeapingLaserBossTest, TheCrossComesStraightForTheBaseAndDiagonalForAFreshCaster)
{
    const struct
    {
        int32_t Variant;
        std::vector<float> Angles;
    } cases[] = {{0, {-90.0f, 0.0f, 90.0f, 180.0f}}, {1, {-135.0f, -45.0f, 45.0f, 135.0f}}};
    for (const auto& c : cases)
    {
        RoutineWorld world(55);
        Entity_NPC* boss = Beast(world, c.Variant);
        ASSERT_NE(boss, nullptr);
        boss->State = 10;
        boss->GetSprite().Play("Attack2", true);
        // Stops on the first frame with a laser, so the timeouts are read before any world step.
        for (int frame = 0; frame < 40 && world.Living(7).empty(); ++frame)
        {
            AI_Type81(*boss);
            boss->GetSprite().Update();
        }
        std::vector<int32_t> timeouts;
        EXPECT_EQ(CrossAngles(world, &timeouts), c.Angles) << c.Variant;
        for (const int32_t timeout : timeouts)
            EXPECT_LE(timeout, 30);
    }
}

TEST(LeapingLaserBossTest, TheSweepingCrossLastsLongerAndTurns)
{
    RoutineWorld world(56);
    Entity_NPC* boss = Beast(world, 1);
    ASSERT_NE(boss, nullptr);
    boss->State = 11;
    boss->GetSprite().Play("Attack2Alt", true);
    for (int frame = 0; frame < 40 && world.Living(7).empty(); ++frame)
    {
        AI_Type81(*boss);
        boss->GetSprite().Update();
    }
    std::vector<int32_t> timeouts;
    const std::vector<float> first = CrossAngles(world, &timeouts);
    ASSERT_EQ(first.size(), 4u);
    for (const int32_t timeout : timeouts)
        EXPECT_GT(timeout, 40);
    // Long enough to outlast the beams' delay, yet all four must still be alive afterwards for the
    // angles to be comparable.
    world.Step(45);
    const std::vector<float> later = CrossAngles(world);
    ASSERT_EQ(later.size(), 4u);
    EXPECT_NE(first, later) << "the beams sweep round after their delay";
}

TEST(LeapingLaserBossTest, TheChargeEndsInALeapOnceHurtByAnEighth)
{
    const struct
    {
        // An eighth is 0.125, so 0.12 keeps charging in state 9 and 0.13 leaps in state 10. Both
        // leave more than half the health, which keeps the split out of the way.
        float Hurt;
        int32_t State;
    } cases[] = {{0.12f, 9}, {0.13f, 10}};
    for (const auto& c : cases)
    {
        RoutineWorld world(57);
        Entity_NPC* boss = Beast(world, 0);
        ASSERT_NE(boss, nullptr);
        boss->State = 9;
        boss->StateFrame = 1;
        boss->GetSprite().Play("Charge", true);
        boss->TakeDamage(boss->MaxHitPoints * c.Hurt, 0, EntityRef::FromEntity(&world.Player()), 0);
        AI_Type81(*boss);
        EXPECT_EQ(boss->State, c.State) << c.Hurt;
    }
}

TEST(LeapingLaserBossTest, TheSpreadFiresThreeThenFourOnItsEvents)
{
    RoutineWorld world(58);
    Entity_NPC* boss = Beast(world, 0);
    ASSERT_NE(boss, nullptr);
    world.Player().Position = boss->Position + Vector2(0.0f, 150.0f);
    boss->State = 8;
    boss->StateFrame = 0;
    boss->GetSprite().Play("Attack1", true);
    std::vector<size_t> volleys;
    size_t seen = 0;
    for (int frame = 0; frame < 60 && boss->State == 8; ++frame)
    {
        AI_Type81(*boss);
        boss->GetSprite().Update();
        // A volley is the rise in living shots since the last frame: 0 to 3 records 3, then 3 to 7
        // records 4.
        const size_t now = world.Living(9).size();
        if (now > seen)
            volleys.push_back(now - seen);
        seen = now;
    }
    EXPECT_EQ(volleys, (std::vector<size_t>{3, 4}));
    EXPECT_EQ(boss->State, 4);
}

TEST(LeapingLaserBossTest, AnUnknownStateWalksAgain)
{
    RoutineWorld world(59);
    Entity_NPC* boss = Beast(world, 0);
    ASSERT_NE(boss, nullptr);
    boss->State = 12;
    AI_Type81(*boss);
    EXPECT_EQ(boss->State, 4);
}

} // namespace
