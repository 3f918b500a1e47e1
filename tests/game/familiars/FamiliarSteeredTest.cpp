/*
 * Feeds fire inputs through the global input manager, runs one routine step and compares the
 * familiar's velocity, facing and lasers with worked-out values. Inputs stay as the last Aim left
 * them, so a test aims before it steps. Where an enemy matters, it is spawned first, then
 * UpdateCollisions runs, then the frame count is set, and only then the routine. Steering and
 * firing are checked apart, because the laser fires without any input.
 */
#include <gtest/gtest.h>

#include "FamiliarWorld.h"
#include "Input/Manager.h"
#include "ScriptedInputPlatform.h"
#include "entity/EntityList.h"
#include "roomgrid/RoomGrid.h"

// The familiars steered by the player's fire inputs: how the input pushes them, how they keep
// inside the room, and the steered one's lasers at the enemies near it.
namespace {

using ZIRK::Math::Vector2;

constexpr int32_t kSteeredLaser = 53;
constexpr int32_t kSteeredPusher = 77;
constexpr int kShootLeft = 4;
constexpr int kShootRight = 5;
constexpr int kShootUp = 6;
constexpr int kShootDown = 7;

class FamiliarSteeredTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The platform has to be in place before Init. The manager is global, so each test sets it
        // up and shuts it down again.
        ZIRK::Input::g_InputManager.SetInputPlatform(&m_platform);
        ZIRK::Input::g_InputManager.Init();
        ZIRK::Input::g_InputManager.StopDetection();
    }
    // gtest calls this before the fixture's members are destroyed, so the manager is shut down
    // while the platform it points to still exists.
    void TearDown() override { ZIRK::Input::g_InputManager.Shutdown(); }

    // Holds the fire inputs of a direction: x and y of -1, 0 or 1.
    void Aim(const Vector2& direction)
    {
        const int keyboard = ZIRK::Input::g_InputManager.GetDeviceIndexAt(0);
        // All four actions are written on every call, so the direction of the row before is
        // released; a zero direction releases everything.
        ZIRK::Input::g_InputManager.SetActionValue(kShootLeft, keyboard, direction.X < 0.0f ? 1.0f : 0.0f);
        ZIRK::Input::g_InputManager.SetActionValue(kShootRight, keyboard, direction.X > 0.0f ? 1.0f : 0.0f);
        ZIRK::Input::g_InputManager.SetActionValue(kShootUp, keyboard, direction.Y < 0.0f ? 1.0f : 0.0f);
        ZIRK::Input::g_InputManager.SetActionValue(kShootDown, keyboard, direction.Y > 0.0f ? 1.0f : 0.0f);
    }
    // A steered familiar in the room's middle, moving at velocity.
    Entity_Familiar* Place(int32_t variant, const Vector2& velocity)
    {
        // A failed spawn is handed on as null, and the tests assert on it before they use the
        // familiar.
        Entity_Familiar* familiar = m_world.SpawnStill(variant, m_world.GetRoom().GetGrid().GetCenterPos());
        if (familiar != nullptr)
            familiar->Velocity = velocity;
        return familiar;
    }
    // Counts every laser in the room, whoever fired it, so a test with several rows has to compare
    // with a count taken before its step.
    int32_t CountLasers() { return m_world.GetRoom().GetEntities()->CountByType(EntLaser, -1, -1); }
    // A frame on which the steered laser looks for enemies (every 10 frames).
    void SetLaserFrame(bool looks) { m_world.GetFloor().SetFrameCount(looks ? 40 : 41); }

    ScriptedInputPlatform m_platform;
    FamiliarWorld m_world;
};

// One steering step: the input held, the velocity before it and the velocity expected after it.
// Both push tests use it, each with its own formula.
struct SteerRow
{
    Vector2 Input;
    Vector2 Start;
    Vector2 Result;
};

TEST_F(FamiliarSteeredTest, TheLaserIsPushedAlongItsInputAndLosesItsSidewaysSpeed)
{
    // u = the input, at most 1 long, x 1.25; the part across u x 0.8; thrust
    // (max(-0.2 v.u, 0) + 3) x 0.425 along u; then all x 0.775.
    const SteerRow rows[] = {{Vector2(1, 0), Vector2(0, 0), Vector2(1.23515625f, 0.0f)},
                             {Vector2(1, 1), Vector2(0, 0), Vector2(0.87338736f, 0.87338736f)},
                             {Vector2(0, -1), Vector2(2, 0), Vector2(1.24f, -1.23515625f)},
                             {Vector2(-1, 0), Vector2(2, 1), Vector2(0.26020020f, 0.62f)},
                             {Vector2(0, 0), Vector2(2, 2), Vector2(1.55f, 1.55f)}};
    // Since u is 1.25 long, the part along it, u(v.u), comes out larger than the real one. Fourth
    // row, X: v.u = -2.5, so along is 3.125 and across 2 - 3.125 = -1.125, which x 0.8 leaves
    // 2.225 in all. From that, -0.2 v.u = 0.55625 and the thrust is 3.55625 x 0.425 x 1.25 =
    // 1.88926; (2.225 - 1.88926) x 0.775 = 0.2602.
    for (const SteerRow& row : rows)
    {
        Aim(row.Input);
        Entity_Familiar* familiar = Place(kSteeredLaser, row.Start);
        ASSERT_NE(familiar, nullptr);
        RunRoutine(*familiar);
        EXPECT_NEAR(familiar->Velocity.X, row.Result.X, 1e-4f) << row.Input.X << "," << row.Input.Y;
        EXPECT_NEAR(familiar->Velocity.Y, row.Result.Y, 1e-4f) << row.Input.X << "," << row.Input.Y;
        familiar->Remove();
    }
}

TEST_F(FamiliarSteeredTest, TheLaserFacesItsInputAndDownWithoutOne)
{
    struct Row
    {
        Vector2 Input;
        int32_t Direction;
    };
    // Ties count as vertical.
    const Row rows[] = {{Vector2(-1, 0), 0}, {Vector2(0, -1), 1}, {Vector2(1, 0), 2},
                        {Vector2(0, 1), 3},  {Vector2(1, 1), 3},  {Vector2(0, 0), 3}};
    // The codes are 0 left, 1 up, 2 right and 3 down. The diagonal (1, 1) gives 3 and not 2
    // because a tie goes to the vertical axis.
    for (const Row& row : rows)
    {
        Aim(row.Input);
        Entity_Familiar* familiar = Place(kSteeredLaser, Vector2());
        ASSERT_NE(familiar, nullptr);
        RunRoutine(*familiar);
        EXPECT_EQ(familiar->MoveDirection, row.Direction) << row.Input.X << "," << row.Input.Y;
        familiar->Remove();
    }
}

TEST_F(FamiliarSteeredTest, WithoutControlsTheLaserIsNotSteeredButStillFires)
{
    Aim(Vector2(1, 0));
    m_world.Player.ControlsEnabled = false;
    Entity_Familiar* familiar = Place(kSteeredLaser, Vector2());
    ASSERT_NE(familiar, nullptr);
    // At 100 the enemy is well inside the laser's reach of 200, so the shot depends on the frame
    // alone.
    m_world.SpawnEntity(kEnemyType, 0, familiar->Position + Vector2(0.0f, 100.0f));
    m_world.GetRoom().GetEntities()->UpdateCollisions();
    SetLaserFrame(true);
    RunRoutine(*familiar);
    // With right still held, a steered familiar would have left with X 1.235; exactly zero and a
    // MoveDirection still at -1 show that steering was skipped as a whole.
    EXPECT_EQ(familiar->Velocity, Vector2());
    EXPECT_EQ(familiar->MoveDirection, -1);
    EXPECT_EQ(CountLasers(), 1);

    // A cooldown on the controls stops the steering the same way.
    m_world.Player.ControlsEnabled = true;
    // The controls are switched on again first, so the cooldown is the only thing left to stop the
    // steering.
    m_world.Player.AddControlsCooldown(1);
    RunRoutine(*familiar);
    EXPECT_EQ(familiar->Velocity, Vector2());
}

TEST_F(FamiliarSteeredTest, TheLaserFiresEveryTenFramesAtTheNearestEnemyWithinTwoHundred)
{
    struct Row
    {
        float Distance;
        bool LooksNow;
        bool Fires;
    };
    const Row rows[] = {{199.0f, true, true}, {201.0f, true, false}, {100.0f, false, false}};
    // 199 and 201 lie on either side of the reach; the enemy at 100 is near enough but meets a
    // frame without a search.
    for (const Row& row : rows)
    {
        Entity_Familiar* familiar = Place(kSteeredLaser, Vector2());
        ASSERT_NE(familiar, nullptr);
        Entity* enemy = m_world.SpawnEntity(kEnemyType, 0, familiar->Position + Vector2(row.Distance, 0.0f));
        ASSERT_NE(enemy, nullptr);
        m_world.GetRoom().GetEntities()->UpdateCollisions();
        SetLaserFrame(row.LooksNow);
        // Lasers of earlier rows may still be in the room, so the shot is read as a difference.
        const int32_t before = CountLasers();
        RunRoutine(*familiar);
        EXPECT_EQ(CountLasers() - before, row.Fires ? 1 : 0) << row.Distance;
        if (row.Fires)
        {
            // The enemy stands on the +X side, and 2 is right.
            EXPECT_EQ(familiar->ShootingDirection, 2);
            // Set to 13 by the shot, one taken by the pose the same step.
            EXPECT_EQ(familiar->HeadFrameDelay, 12);
        }
        // Left in place, this enemy could be the nearest one in the next row.
        enemy->Remove();
        familiar->Remove();
    }
}

TEST_F(FamiliarSteeredTest, TheLaserAimsAtTheNearerOfTwoEnemies)
{
    Entity_Familiar* familiar = Place(kSteeredLaser, Vector2());
    ASSERT_NE(familiar, nullptr);
    // Both enemies are within reach and the farther one is spawned first, so taking the first
    // found would give 0 (left) instead of 3 (down).
    Entity* far = m_world.SpawnEntity(kEnemyType, 0, familiar->Position + Vector2(-150.0f, 0.0f));
    Entity* near = m_world.SpawnEntity(kEnemyType, 0, familiar->Position + Vector2(0.0f, 90.0f));
    ASSERT_NE(far, nullptr);
    ASSERT_NE(near, nullptr);
    m_world.GetRoom().GetEntities()->UpdateCollisions();
    SetLaserFrame(true);
    RunRoutine(*familiar);
    EXPECT_EQ(familiar->ShootingDirection, 3);
}

TEST_F(FamiliarSteeredTest, ThePusherRunsStraighterAndFasterAlongOneAxis)
{
    // One axis: the other part of the speed x 0.5 and a = |speed along it|; thrust
    // (0.03 a + max(-0.2 v.u, 0) + 3) x 0.8 along the input; then all x 0.775.
    const SteerRow rows[] = {{Vector2(1, 0), Vector2(0, 0), Vector2(1.86f, 0.0f)},
                             {Vector2(1, 0), Vector2(4, 2), Vector2(5.0344f, 0.775f)},
                             {Vector2(-1, 0), Vector2(4, 0), Vector2(0.6696f, 0.0f)},
                             {Vector2(0, 1), Vector2(2, 3), Vector2(0.775f, 4.2408f)},
                             {Vector2(1, 1), Vector2(2, 0), Vector2(3.41f, 1.86f)},
                             {Vector2(0, 0), Vector2(2, 2), Vector2(1.55f, 1.55f)}};
    // Second row: a = 4, so the thrust is (0.12 + 3) x 0.8 = 2.496 and X becomes (4 + 2.496) x
    // 0.775 = 5.0344, while Y is 2 x 0.5 x 0.775 = 0.775. A diagonal gets neither the halving nor
    // the 0.03 a, and its input is not shortened to length 1: each axis gains the full 3 x 0.8 =
    // 2.4, so (2, 0) ends as 4.4 and 2.4, x 0.775.
    for (const SteerRow& row : rows)
    {
        Aim(row.Input);
        Entity_Familiar* familiar = Place(kSteeredPusher, row.Start);
        ASSERT_NE(familiar, nullptr);
        RunRoutine(*familiar);
        EXPECT_NEAR(familiar->Velocity.X, row.Result.X, 1e-4f) << row.Input.X << "," << row.Input.Y;
        EXPECT_NEAR(familiar->Velocity.Y, row.Result.Y, 1e-4f) << row.Input.X << "," << row.Input.Y;
        familiar->Remove();
    }
}

TEST_F(FamiliarSteeredTest, BothArePulledBackHalfTheWayIntoTheRoom)
{
    const RoomGrid& grid = m_world.GetRoom().GetGrid();
    // The middle of the right wall, so that only X can lie outside.
    const Vector2 edge(grid.GetBottomRightPos().X, grid.GetCenterPos().Y);
    struct Row
    {
        int32_t Variant;
        float Beyond;
        float Pull;
    };
    const Row rows[] = {{kSteeredLaser, 0.0f, 0.0f},
                        {kSteeredLaser, 20.0f, -10.0f},
                        {kSteeredPusher, 0.0f, 0.0f},
                        {kSteeredPusher, 20.0f, -10.0f}};
    // With no input there is no thrust to mix with the pull.
    Aim(Vector2());
    for (const Row& row : rows)
    {
        Entity_Familiar* familiar = m_world.SpawnStill(row.Variant, edge + Vector2(row.Beyond, 0.0f));
        ASSERT_NE(familiar, nullptr);
        RunRoutine(*familiar);
        // 20 beyond the edge gives exactly -10. The pull is not scaled by the 0.775 that slows the
        // steering, or it would be -7.75; on the edge itself there is none.
        EXPECT_NEAR(familiar->Velocity.X, row.Pull, 1e-4f) << row.Variant << " at " << row.Beyond;
        familiar->Remove();
    }
}

} // namespace
