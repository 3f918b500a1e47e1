#include <gtest/gtest.h>

#include "FamiliarWorld.h"
#include "roomgrid/RoomGrid.h"

// The bouncing shooters wander the room: damped, pushed a unit further along each axis, and
// sent back by three from beyond a wall.
namespace {

using ZIRK::Math::Vector2;

constexpr int32_t kBouncers[] = {13, 76};

TEST(FamiliarBounceTest, TheBounceStepAsANumericTable)
{
    FamiliarWorld world;
    const RoomGrid& grid = world.GetRoom().GetGrid();
    const Vector2 middle = grid.GetCenterPos();
    const Vector2 right(grid.GetBottomRightPos().X, middle.Y);
    const Vector2 left(grid.GetTopLeftPos().X, middle.Y);
    struct Row
    {
        Vector2 Place;
        Vector2 Start;
        Vector2 Result;
    };
    // x 0.7, one unit further from zero (a zero goes negative), -3 / +3 beyond the larger /
    // smaller edge, then x 0.8 for the shooters.
    const Row rows[] = {{middle, Vector2(2.0f, -3.0f), Vector2(1.92f, -2.48f)},
                        {middle, Vector2(0.0f, 0.0f), Vector2(-0.8f, -0.8f)},
                        {right, Vector2(2.0f, 0.0f), Vector2(1.92f, -0.8f)},
                        {right + Vector2(5.0f, 0.0f), Vector2(2.0f, 0.0f), Vector2(-0.48f, -0.8f)},
                        {left, Vector2(-2.0f, 0.0f), Vector2(-1.92f, -0.8f)},
                        {left - Vector2(5.0f, 0.0f), Vector2(-2.0f, 0.0f), Vector2(0.48f, -0.8f)}};
    for (int32_t variant : kBouncers)
    {
        for (const Row& row : rows)
        {
            Entity_Familiar* familiar = world.SpawnStill(variant, row.Place);
            ASSERT_NE(familiar, nullptr);
            familiar->Velocity = row.Start;
            RunRoutine(*familiar);
            EXPECT_NEAR(familiar->Velocity.X, row.Result.X, 1e-4f) << variant << " from " << row.Start.X;
            EXPECT_NEAR(familiar->Velocity.Y, row.Result.Y, 1e-4f) << variant << " from " << row.Start.Y;
            familiar->Remove();
        }
    }
}

} // namespace
