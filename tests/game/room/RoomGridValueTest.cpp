/*
 * Tests the grid value type both through a room that keeps it up to date and on its own. In the
 * first test, spawns, class changes and path writes go through the room and are read back from its
 * grid. The other two use a bare grid to pin down the accepted sizes and the answers for indices
 * outside it.
 */
#include <gtest/gtest.h>

#include "grid/GridEntity.h"
#include "room/Room.h"
#include "roomgrid/RoomGrid.h"

namespace {

TEST(RoomGridValueTest, TheRoomsGridFollowsItsGridEntities)
{
    Room room;
    // Held by reference over all the changes below, so the reads see the room's current grid.
    const RoomGrid& grid = room.GetGrid();
    const int index = 3 + 3 * 15;
    ASSERT_TRUE(room.SpawnGridEntity(index, GridEntityType::Rock, 0, 1, 0));
    EXPECT_EQ(grid.GetGridEntityType(index), GridEntityType::Rock);
    EXPECT_EQ(grid.GetGridCollision(index), GridCollisionClass::Solid) << "a rock stands solid";
    EXPECT_EQ(grid.GetGridPath(index), 1000);

    room.GetGridEntity(index)->SetCollisionClass(GridCollisionClass::None);
    EXPECT_EQ(grid.GetGridCollision(index), GridCollisionClass::None);
    room.SetGridPath(index, RoomGrid::kGridPathPit);
    EXPECT_EQ(grid.GetGridCollision(index), GridCollisionClass::None) << "the entity's class wins over the path";

    // A spawn is refused on a blocked cell, so the pit path has to go before the spikes can
    // replace the rock.
    room.SetGridPath(index, 0);
    ASSERT_TRUE(room.SpawnGridEntity(index, GridEntityType::Spikes, 0, 1, 0));
    EXPECT_EQ(grid.GetGridEntityType(index), GridEntityType::Spikes);
    EXPECT_EQ(grid.GetGridCollision(index), GridCollisionClass::None) << "the replaced entity's class is gone";
    EXPECT_EQ(grid.GetGridEntityType(index + 1), GridEntityType::Null);
    EXPECT_EQ(grid.GetGridCollision(index + 1), GridCollisionClass::None);
}

TEST(RoomGridValueTest, ASizeThatDoesNotFitIsRefused)
{
    struct Case
    {
        int width;
        int height;
        bool accepted;
    };
    // The limits are 28 by 16 at the top, with 3 by 3 still accepted. The pair -28 and -16
    // multiplies to a valid 448 cells, so a check of the product alone would let it through.
    const Case cases[] = {
        {28, 16, true}, {29, 16, false}, {28, 17, false}, {3, 3, true}, {2, 9, false}, {15, 0, false}, {-28, -16, false},
    };
    for (const Case& c : cases)
    {
        RoomGrid grid;
        EXPECT_EQ(grid.SetSize(c.width, c.height), c.accepted) << c.width << " x " << c.height;
        // A refused size leaves the default 15 by 9 in place.
        EXPECT_EQ(grid.GetWidth(), c.accepted ? c.width : 15);
        EXPECT_EQ(grid.GetHeight(), c.accepted ? c.height : 9);
    }
}

TEST(RoomGridValueTest, CellsOutsideTheGridAnswerNeutrally)
{
    RoomGrid grid;
    // One index below the grid, one just past the largest possible grid and one far out. They
    // answer Wall, whereas an empty cell inside the grid answers None.
    for (int index : {-1, 448, 100000})
    {
        EXPECT_EQ(grid.GetGridCollision(index), GridCollisionClass::Wall) << index;
        EXPECT_EQ(grid.GetGridEntityType(index), GridEntityType::Null) << index;
        EXPECT_EQ(grid.GetGridPath(index), 0) << index;
        EXPECT_FALSE(grid.SetGridPath(index, 5)) << index;
        grid.SetGridEntity(index, GridEntityType::Rock, GridCollisionClass::Solid);
    }
    // Shows that the writes above were dropped and not clamped onto the first cell.
    EXPECT_EQ(grid.GetGridEntityType(0), GridEntityType::Null);
}

} // namespace
