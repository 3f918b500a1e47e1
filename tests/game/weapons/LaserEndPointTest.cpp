/*
 * Casts rays through the static Entity_Laser::ClipToRoom on bare room grids, with neither a world
 * nor a laser entity, and compares the point where each ray ends. Each row of the table builds its
 * own RoomGrid, so no row depends on another.
 */
#include <gtest/gtest.h>

#include "roomgrid/RoomGrid.h"
#include "weapons/Entity_Laser.h"

namespace {

using ZIRK::Math::Vector2;

// Rays clipped against rooms of every outline: the plain room of 15 by 9 cells walks from
// (60, 140) to (580, 420); the L rooms of 28 by 16 from (60, 140) to (1100, 700), their inner
// corner at (580, 420).
TEST(LaserEndPointTest, RaysStopAtTheRoomsOutlineWidenedByTheMargin)
{
    struct Case
    {
        const char* name;
        int shape;
        // May lie outside the outline: the start at y 20 is above the top wall at 140, and the
        // expected end at y 141 means it was first moved one unit inside.
        Vector2 start;
        Vector2 direction;
        // The end point plus this offset meets the wall: with -20 an upward ray ends at y 160, as
        // 160 - 20 = 140.
        Vector2 offset;
        // Moves the walls outwards, so 20 puts the right end at 600 instead of 580.
        float margin;
        Vector2 end;
    };
    const Case cases[] = {
        {"up from the middle", 1, {320, 280}, {0, -1}, {}, 20.0f, {320, 120}},
        {"right", 1, {320, 280}, {1, 0}, {}, 20.0f, {600, 280}},
        {"down without margin", 1, {320, 280}, {0, 1}, {}, 0.0f, {320, 420}},
        {"into a corner", 1, {320, 280}, {-0.70710678f, -0.70710678f}, {}, 0.0f, {180, 140}},
        {"lifted beams end lower", 1, {320, 280}, {0, -1}, {0, -20}, 0.0f, {320, 160}},
        {"a start outside is brought in first", 1, {320, 20}, {1, 0}, {}, 0.0f, {580, 141}},
        {"L9 up into the missing quarter", 9, {300, 600}, {0, -1}, {}, 0.0f, {300, 420}},
        {"L9 left into the missing quarter", 9, {800, 300}, {-1, 0}, {}, 0.0f, {580, 300}},
        {"L9 left along the full band", 9, {800, 600}, {-1, 0}, {}, 0.0f, {60, 600}},
        {"L10 right into the missing quarter", 10, {300, 300}, {1, 0}, {}, 0.0f, {580, 300}},
        {"L11 down into the missing quarter", 11, {300, 300}, {0, 1}, {}, 0.0f, {300, 420}},
        {"L12 right along the full band", 12, {300, 300}, {1, 0}, {}, 0.0f, {1100, 300}},
        {"L12 right into the missing quarter", 12, {300, 600}, {1, 0}, {}, 0.0f, {580, 600}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        RoomGrid grid;
        ASSERT_TRUE(c.shape == 1 ? grid.SetShape(1, 15, 9) : grid.SetShape(c.shape, 28, 16));
        const Vector2 end = Entity_Laser::ClipToRoom(grid, c.start, c.direction, c.offset, c.margin);
        EXPECT_NEAR(end.X, c.end.X, 0.01f);
        EXPECT_NEAR(end.Y, c.end.Y, 0.01f);
    }
}

} // namespace
