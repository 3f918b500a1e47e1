/*
 * Runs a spider or breeder through single steps of its routine and checks the fields each step
 * leaves behind. The tests write the state themselves, so a long wait or flight can be entered at
 * any point. For the spider a zero TargetPosition means resting and any other a hop, and
 * OrbitSpeed and OrbitDistance carry a throw. The breeder runs two clocks side by side: Timer for
 * resting and walking, State for laying. Results drawn at random are checked as ranges, computed
 * ones as numbers.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "FamiliarWorld.h"
#include "Math/Random.h"
#include "familiars/FamiliarVariantTable.h"

// The blue spider's throw, hop and rest, and the breeder that lays blue spiders.
namespace {

using ZIRK::Math::Vector2;

constexpr int32_t kBlueSpider = 73;
constexpr int32_t kBreeder = 66;

class FamiliarSpiderTest : public ::testing::Test
{
protected:
    // Variant numbers are tied to a type, so both are compared; Exists() leaves out entries that
    // are still listed but already gone.
    int32_t LiveSpiders()
    {
        int32_t count = 0;
        for (Entity* entity : m_world.GetRoom().GetEntities()->GetUpdateList())
            if (entity->Type == EntFamiliar && entity->Variant == kBlueSpider && entity->Exists())
                ++count;
        return count;
    }

    // Built anew for every test, but shared by the rows inside one, which is why the row loops
    // remove what they spawn.
    FamiliarWorld m_world;
};

TEST_F(FamiliarSpiderTest, AThrownSpiderFliesUntouchableAndCollidesOnlyOnceItLands)
{
    Entity_Familiar* spider = m_world.SpawnStill(kBlueSpider, m_world.Player.Position + Vector2(0.0f, 60.0f));
    ASSERT_NE(spider, nullptr);
    // In a throw OrbitSpeed is the vertical speed and OrbitDistance the constant ground velocity,
    // the (2, -1) checked on each step below.
    spider->OrbitSpeed = -5.0f;
    spider->OrbitDistance = Vector2(2.0f, -1.0f);
    spider->TargetPosition = Vector2(100.0f, 100.0f);
    // Vertical speed -5 plus 0.7 a step: the height comes back past the speed on the 13th.
    for (int32_t step = 1; step <= 12; ++step)
    {
        RunRoutine(*spider);
        EXPECT_LT(spider->PositionOffset.Y, 0.0f) << step;
        EXPECT_EQ(spider->GetEntityCollisionClass(), EntityCollisionClass::None) << step;
        EXPECT_EQ(spider->GetGridCollisionClass(), EntityGridCollisionClass::Walls) << step;
        EXPECT_EQ(spider->Velocity, Vector2(2.0f, -1.0f)) << step;
    }
    // The speed is raised before it is added to the height: the twelve speeds run from -4.3 to 3.4
    // and sum to -60 + 0.7 x 78 = -5.4. Adding first and raising afterwards would give -13.8.
    EXPECT_NEAR(spider->PositionOffset.Y, -5.4f, 1e-3f);
    EXPECT_NEAR(spider->OrbitSpeed, 3.4f, 1e-3f);
    // This step brings the speed to 4.1 and the height to -1.3, less than one more step's fall
    // from the floor, so the spider lands. Height and speed are then set to 0 rather than counted
    // there, hence the exact comparisons.
    RunRoutine(*spider);
    EXPECT_EQ(spider->PositionOffset.Y, 0.0f);
    EXPECT_EQ(spider->OrbitSpeed, 0.0f);
    // The target has to be cleared on landing, or the spider would go straight into a hop instead
    // of resting.
    EXPECT_EQ(spider->TargetPosition, Vector2());
    EXPECT_EQ(spider->GetEntityCollisionClass(), EntityCollisionClass::Enemies);
    EXPECT_EQ(spider->GetGridCollisionClass(), EntityGridCollisionClass::Ground);
}

TEST_F(FamiliarSpiderTest, AHoppingSpiderPushesTowardItsSpotUntilItArrivesOrStalls)
{
    struct Row
    {
        Vector2 Spot;
        int32_t Timer;
        Vector2 Speed;
        bool Ends;
    };
    const Vector2 start = m_world.Player.Position + Vector2(-100.0f, 60.0f);
    const Row rows[] = {
        {start + Vector2(100.0f, 0.0f), 15, {}, false},
        // Within 14 of the spot the hop is over.
        {start + Vector2(13.0f, 0.0f), 15, {}, true},
        {start + Vector2(15.0f, 0.0f), 15, {}, false},
        // Its time is up and it moves slower than 3: it stalled.
        {start + Vector2(100.0f, 0.0f), 0, {2.9f, 0.0f}, true},
        {start + Vector2(100.0f, 0.0f), 0, {3.1f, 0.0f}, false},
        {start + Vector2(100.0f, 0.0f), 1, {2.9f, 0.0f}, false},
    };
    // The rows sit on both sides of each limit. The last one shows that the timer is tested before
    // it is counted down: at 1 with speed 2.9 the hop goes on and leaves 0, while at 0 the same
    // speed ends it.
    for (const Row& row : rows)
    {
        Entity_Familiar* spider = m_world.SpawnStill(kBlueSpider, start);
        ASSERT_NE(spider, nullptr);
        spider->TargetPosition = row.Spot;
        spider->Timer = row.Timer;
        spider->Velocity = row.Speed;
        // Kept from before the step, because the routine scales Friction by 0.6 while the push is
        // 6 divided by the old value.
        const float friction = spider->Friction;
        RunRoutine(*spider);
        EXPECT_TRUE(spider->GetSprite().IsPlaying("Walk"));
        if (row.Ends)
        {
            // Ending a hop clears target and timer, which is the resting state, and gives no push
            // on that step.
            EXPECT_EQ(spider->TargetPosition, Vector2());
            EXPECT_EQ(spider->Timer, 0);
            EXPECT_EQ(spider->Velocity, row.Speed);
        }
        else
        {
            EXPECT_EQ(spider->TargetPosition, row.Spot);
            // The timer may go below zero: the row with Timer 0 and speed 3.1 is still moving, so
            // it ends at -1.
            EXPECT_EQ(spider->Timer, row.Timer - 1);
            EXPECT_NEAR(spider->Velocity.X, row.Speed.X + 6.0f / friction, 1e-4f);
        }
        EXPECT_NEAR(spider->Friction, friction * 0.6f, 1e-6f);
        spider->Remove();
    }
}

TEST_F(FamiliarSpiderTest, ARestingSpiderWaitsThirteenStepsThenHopsAtItsPlayer)
{
    Entity_Familiar* spider = m_world.SpawnStill(kBlueSpider, m_world.Player.Position + Vector2(0.0f, 50.0f));
    ASSERT_NE(spider, nullptr);
    // Resting counts Timer up, where hopping counts it down. From 13 the first step only reaches
    // 14; the second finds the wait over and picks a spot.
    spider->Timer = 13;
    // Fixes the random spot, so the test takes the same course on every run.
    SeedRandom(11);
    RunRoutine(*spider);
    EXPECT_TRUE(spider->GetSprite().IsPlaying("Idle"));
    EXPECT_EQ(spider->Timer, 14);
    EXPECT_EQ(spider->TargetPosition, Vector2());
    RunRoutine(*spider);
    // In sight and nearer than 100: a spot within 30 of the standing player on each axis.
    const Vector2 offset = spider->TargetPosition - m_world.Player.Position;
    EXPECT_NE(spider->TargetPosition, Vector2());
    EXPECT_LE(std::abs(offset.X), 30.0f);
    EXPECT_LE(std::abs(offset.Y), 30.0f);
}

TEST_F(FamiliarSpiderTest, TheBreederLaysOnlyWhileEnemiesAreAboutAndBelowTheSpiderCap)
{
    struct Row
    {
        bool Enemies;
        bool Boost;
        int32_t Spiders;
        bool Lays;
    };
    const Row rows[] = {{false, false, 0, false}, {true, false, 4, true}, {true, false, 5, false},
                        {true, true, 9, true},    {true, true, 10, false}};
    // The cap is 5 spiders, or 10 with collectible 217: 4 and 9 still lay, 5 and 10 do not.
    for (const Row& row : rows)
    {
        Entity* enemy = nullptr;
        if (row.Enemies)
        {
            enemy = m_world.SpawnEntity(kEnemyType, 0, Vector2(500.0f, 200.0f));
            ASSERT_NE(enemy, nullptr);
        }
        // Written for every row, since the player keeps the values of the row before.
        m_world.Player.Inventory.CollectibleNum[217] = row.Boost ? 1 : 0;
        m_world.Player.NumBlueSpiders = row.Spiders;
        Entity_Familiar* breeder = m_world.SpawnStill(kBreeder, m_world.Player.Position + Vector2(-100.0f, 0.0f));
        ASSERT_NE(breeder, nullptr);
        // Above 0, Timer holds off the change between resting and walking, while State at 0 makes
        // the laying clock due at once.
        breeder->Timer = 10;
        breeder->State = 0;
        RunRoutine(*breeder);
        if (!row.Enemies)
        {
            EXPECT_EQ(breeder->State, 0);
        }
        else
        {
            // The clock is drawn anew even when the cap forbids laying, as in the row with 5
            // spiders; without enemies it stays at 0.
            EXPECT_GE(breeder->State, 150);
            EXPECT_LT(breeder->State, 450);
        }
        EXPECT_EQ(breeder->GetSprite().IsPlaying("Spawn"), row.Lays)
            << "spiders " << row.Spiders << " boost " << row.Boost;
        breeder->Remove();
        if (enemy != nullptr)
            enemy->Remove();
    }
}

TEST_F(FamiliarSpiderTest, TheSwarmPowerBreedsSoonerAndTheLayingEventThrowsASpiderForTheFirstPlayer)
{
    // Without an enemy about, the laying clock would stay at 0 and nothing would be laid.
    Entity* enemy = m_world.SpawnEntity(kEnemyType, 0, Vector2(500.0f, 200.0f));
    ASSERT_NE(enemy, nullptr);
    m_world.Player.Inventory.CollectibleNum[248] = 1;
    Entity_Familiar* breeder = m_world.SpawnStill(kBreeder, m_world.Player.Position + Vector2(-100.0f, 0.0f));
    ASSERT_NE(breeder, nullptr);
    breeder->State = 0;
    RunRoutine(*breeder);
    EXPECT_GE(breeder->State, 120);
    EXPECT_LT(breeder->State, 330);
    EXPECT_FLOAT_EQ(breeder->GetSprite().Scale.X, 1.25f);
    ASSERT_TRUE(breeder->GetSprite().IsPlaying("Spawn"));

    // Starting "Spawn" does not make the spider yet; an event later in the animation does. The
    // sprite is therefore advanced by hand before each routine step, for at most 12 steps, until
    // the count changes.
    const int32_t before = LiveSpiders();
    for (int32_t step = 0; step < 12 && LiveSpiders() == before; ++step)
    {
        breeder->GetSprite().Update();
        RunRoutine(*breeder);
    }
    EXPECT_EQ(LiveSpiders(), before + 1);
    // The new spider also enters the player's own count, the number the cap is compared with.
    EXPECT_EQ(m_world.Player.NumBlueSpiders, 1);
}

TEST_F(FamiliarSpiderTest, TheBreederRestsThenWalksToARandomSpotOfTheRoom)
{
    Entity_Familiar* breeder = m_world.SpawnStill(kBreeder, m_world.Player.Position + Vector2(-100.0f, 0.0f));
    ASSERT_NE(breeder, nullptr);
    breeder->SubType = 0;
    // SubType 0 is resting and 1 walking. Timer 1 only counts down to 0 in this step; the change
    // comes on the next one, which finds it at 0.
    breeder->Timer = 1;
    RunRoutine(*breeder);
    EXPECT_EQ(breeder->SubType, 0);
    EXPECT_EQ(breeder->Timer, 0);
    RunRoutine(*breeder);
    EXPECT_EQ(breeder->SubType, 1);
    EXPECT_GE(breeder->Timer, 15);
    EXPECT_LT(breeder->Timer, 45);
    const RoomGrid& grid = m_world.GetRoom().GetGrid();
    const Vector2 spot = breeder->TargetPosition;
    EXPECT_GE(spot.X, grid.GetTopLeftPos().X);
    EXPECT_LE(spot.X, grid.GetBottomRightPos().X);
    EXPECT_GE(spot.Y, grid.GetTopLeftPos().Y);
    EXPECT_LE(spot.Y, grid.GetBottomRightPos().Y);

    // Skips the walk's remaining time, so this step turns back to resting and draws a wait of 15
    // to 34.
    breeder->Timer = 0;
    RunRoutine(*breeder);
    EXPECT_EQ(breeder->SubType, 0);
    EXPECT_GE(breeder->Timer, 15);
    EXPECT_LT(breeder->Timer, 35);
}

} // namespace
