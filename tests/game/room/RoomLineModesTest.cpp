/*
 * Asks a Room geometric questions about layouts drawn as text: whether a line is clear in each
 * mode, where a beam ends, which pits can be bridged, where pickups and free tiles land, and when
 * removed grid entities go. Build turns a picture into grid entities and path values, and Centre
 * gives the expected positions. The fixture's tests start from the shared kRoom layout, while the
 * others build a room of their own.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "grid/GridEntity.h"
#include "room/Room.h"

namespace {

using ZIRK::Math::Vector2;

// Cells are 40 units wide and the centre of cell 0 lies at (40, 120), so column 1, row 1 is (80,
// 160).
Vector2 Centre(int column, int row)
{
    return Vector2(40.0f + 40.0f * static_cast<float>(column), 120.0f + 40.0f * static_cast<float>(row));
}

// '#' wall, 'D' door, 'o' pit, 'R' rock, 'B' block rock, 'T' trap door, 'm' a cell marked
// with path value 500, 'x' a cell blocked by path value 1000 alone, '.' free.
void Build(Room& room, const std::vector<std::string>& picture)
{
    // Free cells and missing characters are skipped, not cleared. Rows may therefore be short or
    // empty, and a second call adds to what the room already holds.
    for (int row = 0; row < static_cast<int>(picture.size()); ++row)
    {
        for (int column = 0; column < static_cast<int>(picture[row].size()); ++column)
        {
            const int index = column + row * room.GetGridWidth();
            switch (picture[row][column])
            {
            case '#': room.SpawnGridEntity(index, GridEntityType::Wall, 0, 1, 0); break;
            case 'D': room.SpawnGridEntity(index, GridEntityType::Door, 0, 1, 0); break;
            case 'o': room.SpawnGridEntity(index, GridEntityType::Pit, 0, 1, 0); break;
            case 'R': room.SpawnGridEntity(index, GridEntityType::Rock, 0, 1, 0); break;
            case 'B': room.SpawnGridEntity(index, GridEntityType::RockBlock, 0, 1, 0); break;
            case 'T': room.SpawnGridEntity(index, GridEntityType::TrapDoor, 0, 1, 0); break;
            case 'm': room.SetGridPath(index, 500); break;
            case 'x': room.SetGridPath(index, 1000); break;
            default: break;
            }
        }
    }
}

// The tests depend on these places: the pit in column 3 of row 2, the rock and the block rock in
// column 6 of rows 3 and 4, and the marks in columns 1 to 12 of row 5. Moving one changes the
// expected results below.
const std::vector<std::string> kRoom = {
    "#######D#######",
    "#.............#",
    "#..o..........#",
    "#.....R.......#",
    "D.....B.......D",
    "#mmmmmmmmmmmm.#",
    "#.............#",
    "#.............#",
    "#######D#######",
};

class RoomLineModesTest : public ::testing::Test
{
protected:
    // The framework builds a new fixture for each test, so edits to m_room do not reach the next
    // one.
    void SetUp() override { Build(m_room, kRoom); }

    Room m_room;
};

TEST_F(RoomLineModesTest, TheFourModesOnOneRoom)
{
    struct Case
    {
        const char* What;
        int FromColumn, FromRow, ToColumn, ToRow;
        int Mode;
        int Threshold;
        bool IgnoreWalls;
        bool BlockBreakable;
        bool Clear;
    };
    // Mode 0 tests probes, 1 sample points, 2 grid entities, and 3 probes that pass over pits.
    // Many neighbouring rows repeat a line and change one setting, so the differing answer shows
    // what that setting does. The marked line runs 440 units, far more than the nine marked
    // samples needed to block it.
    const Case cases[] = {
        {"open row, sample points", 1, 1, 13, 1, 1, 0, false, false, true},
        {"open row, probes", 1, 1, 13, 1, 0, 0, false, false, true},
        {"a pit blocks the sample point", 1, 2, 5, 2, 1, 0, false, false, false},
        {"a pit blocks the probes", 1, 2, 5, 2, 0, 0, false, false, false},
        {"probes over pits pass a pit", 1, 2, 5, 2, 3, 0, false, false, true},
        {"a pit does not block the grid entity mode", 1, 2, 5, 2, 2, 0, false, false, true},
        {"a rock does not block the grid entity mode", 1, 3, 8, 3, 2, 0, false, false, true},
        {"a rock blocks it when breakables block", 1, 3, 8, 3, 2, 0, false, true, false},
        {"a block rock always blocks it", 1, 4, 8, 4, 2, 0, false, false, false},
        {"a door never blocks it", 7, 1, 7, 0, 2, 0, false, false, true},
        {"a door blocks the sample point", 7, 1, 7, 0, 1, 0, false, false, false},
        {"a wall blocks it", 1, 1, 0, 1, 2, 0, false, false, false},
        {"unless walls are ignored", 1, 1, 0, 1, 2, 0, true, false, true},
        {"many marked samples block", 1, 5, 12, 5, 1, 0, false, false, false},
        {"not above the threshold", 1, 5, 12, 5, 1, 500, false, false, true},
        {"many marked probes block", 1, 5, 12, 5, 0, 0, false, false, false},
        {"marks without a grid entity do not count when breakables block", 1, 5, 12, 5, 0, 0, false, true, true},
        {"the grid entity mode counts no marks", 1, 5, 12, 5, 2, 0, false, false, true},
        {"another mode tests nothing", 1, 3, 8, 3, 7, 0, false, false, true},
        {"a line of length 0", 6, 3, 6, 3, 1, 0, false, false, true},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(m_room.CheckLine(Centre(c.FromColumn, c.FromRow), Centre(c.ToColumn, c.ToRow), c.Mode, c.Threshold,
                                   c.IgnoreWalls, c.BlockBreakable),
                  c.Clear)
            << c.What;
    }
}

TEST_F(RoomLineModesTest, BeamsStopAtTheFirstSolidCellBackedOffInQuarterSteps)
{
    struct Case
    {
        const char* What;
        Vector2 Start, Direction, End;
    };
    // From x 80 in steps of 40 the beam is inside the wall at 600. Going back by 10, both 590 and
    // 580 are still in the wall's cell, so it ends at 570. Upwards, 120 and 130 lie in the door's
    // row but 140 belongs to the row below, so it ends there. The direction's length does not
    // matter, as {5, 0} shows, and a zero direction returns the start.
    const Case cases[] = {
        {"to the wall", Centre(1, 1), {1, 0}, {570, 160}},
        {"over a pit to the wall", Centre(1, 2), {5, 0}, {570, 200}},
        {"to a rock", Centre(1, 3), {1, 0}, {250, 240}},
        {"up to the door", Centre(7, 1), {0, -1}, {320, 140}},
        {"without a direction", Centre(2, 2), {0, 0}, Centre(2, 2)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(m_room.GetGrid().GetLaserTarget(c.Start, c.Direction), c.End) << c.What;
}

TEST_F(RoomLineModesTest, BridgesAreRefusedOnACornerOfPits)
{
    Room room;
    // Column 2 of row 1 has pits to its right and below, which makes it a corner. Column 6 has two
    // pits, one above the other.
    Build(room, {"###############",
                 "#.oo..........#",
                 "#.o...o.......#",
                 "#.....o.......#",
                 "#.............#"});
    const int width = room.GetGridWidth();
    EXPECT_FALSE(room.TryMakeBridge(nullptr));
    EXPECT_FALSE(room.TryMakeBridge(room.GetGridEntity(0))) << "a wall is no pit";
    GridEntity* corner = room.GetGridEntity(2 + 1 * width);
    EXPECT_FALSE(room.TryMakeBridge(corner)) << "pits beside and below";
    // A refusal must leave the pit as it was, in both state and collision.
    EXPECT_EQ(corner->GetState(), 0);
    EXPECT_EQ(room.GetGridCollision(2 + 1 * width), GridCollisionClass::Pit);

    GridEntity* column = room.GetGridEntity(6 + 2 * width);
    EXPECT_TRUE(room.TryMakeBridge(column)) << "pits on one axis only";
    // The bridged pit stays in the grid as an entity; only its state and the cell's collision
    // change.
    EXPECT_EQ(column->GetState(), 1);
    EXPECT_EQ(room.GetGridCollision(6 + 2 * width), GridCollisionClass::None);
}

TEST_F(RoomLineModesTest, PickupsLandOnFreeCellsTheSameWayEveryTime)
{
    const Vector2 onTrapDoor = Centre(10, 6);
    // The first six rows are empty, so this only adds a trap door at column 10, row 6 to the room
    // from SetUp.
    Build(m_room, {"", "", "", "", "", "", "..........T"});
    const Vector2 first = m_room.FindFreePickupSpawnPosition(onTrapDoor, 0.0f, false);
    // The same call repeated on an unchanged room must give the same place, so the search may not
    // depend on a random draw.
    EXPECT_EQ(m_room.FindFreePickupSpawnPosition(onTrapDoor, 0.0f, false), first);
    const int index = m_room.GetGridIndex(first);
    EXPECT_NE(index, m_room.GetGridIndex(onTrapDoor));
    EXPECT_EQ(m_room.GetGridPosition(index), first) << "a cell centre";
    EXPECT_EQ(m_room.GetGridCollision(index), GridCollisionClass::None);
    EXPECT_LT(m_room.GetGridPath(index), 600);

    // A value of 900 is too low to give the cell collision, but it is over the limit of 600 for
    // pickups, so the search has to move on.
    m_room.SetGridPath(4 + 6 * 15, 900);
    EXPECT_NE(m_room.GetGridIndex(m_room.FindFreePickupSpawnPosition(Centre(4, 6), 0.0f, false)), 4 + 6 * 15)
        << "a marked cell takes no pickup";
}

TEST(RoomPickupPositionTest, AFullRoomFallsBackToTheCellUnderTheClampedPosition)
{
    Room room;
    for (int index = 0; index < room.GetGridSize(); ++index)
        room.SetGridPath(index, 1000);
    // With no free cell left, the position is clamped inside the walls and its cell's centre
    // returned: (0, 0) becomes column 1, row 1.
    EXPECT_EQ(room.FindFreePickupSpawnPosition(Vector2(0, 0), 0.0f, true), Centre(1, 1));
    // x 1000 is clamped to column 13, while y 290 is in range: (290 - 100) / 40 is 4.75, so row 4.
    EXPECT_EQ(room.FindFreePickupSpawnPosition(Vector2(1000, 290), 0.0f, true), Centre(13, 4));
}

TEST(RoomFreeTileTest, FreeTilesFallBackToTheNearestFreeCell)
{
    Room room;
    Build(room, {"###############",
                 "#xxxxxxxxxxxxx#",
                 "#xxxxxxxxxxxxx#",
                 "#xxxxxxxxxxx.x#",
                 "#xxxxxxxxxxxxx#",
                 "#xxxxxxxxxxxxx#",
                 "#xxxxxxxxxxxxx#",
                 "#xxxxxxxxxxxxx#",
                 "###############"});
    EXPECT_EQ(room.FindFreeTilePosition(Centre(2, 1), 40), Centre(12, 3)) << "the only free cell";
    // (525, 245) lies in the free cell but off its centre of (520, 240), and comes back without
    // being snapped to it.
    EXPECT_EQ(room.FindFreeTilePosition(Vector2(525, 245), 40), Vector2(525, 245)) << "a free cell keeps the position";
    EXPECT_EQ(room.FindFreeTilePosition(Vector2(-100, 0), 40), Centre(12, 3)) << "from off the grid";
    // Slots outside the valid range give the zero vector. Slot 1 is the door in the middle of the
    // top wall.
    EXPECT_EQ(room.GetDoorSlotPosition(8), Vector2(0, 0));
    EXPECT_EQ(room.GetDoorSlotPosition(-1), Vector2(0, 0));
    EXPECT_EQ(room.GetDoorSlotPosition(1), Centre(7, 0));
}

TEST(RoomGridEditTest, RemovedGridEntitiesGoAtTheNextUpdate)
{
    Room room;
    Build(room, {"", ".RR"});
    const int width = room.GetGridWidth();
    room.SpawnGridEntity(3 + 1 * width, GridEntityType::Decoration, 0, 1, 0);
    // Removal has two stages: the path value is replaced at once, while the entity stays until
    // Update takes it out.
    room.RemoveGridEntity(1 + 1 * width, 0, false);
    // The last argument spares decorations. The call then does nothing at all, so the 77 is not
    // written either.
    room.RemoveGridEntity(3 + 1 * width, 77, true);
    // An index outside the grid must be ignored without touching anything.
    room.RemoveGridEntity(500, 0, false);
    EXPECT_NE(room.GetGridEntity(1 + 1 * width), nullptr) << "still there until the update";
    EXPECT_EQ(room.GetGridPath(1 + 1 * width), 0);
    EXPECT_EQ(room.GetGridPath(3 + 1 * width), 0) << "a kept decoration is left alone";
    room.Update();
    EXPECT_EQ(room.GetGridEntity(1 + 1 * width), nullptr);
    EXPECT_EQ(room.GetGridCollision(1 + 1 * width), GridCollisionClass::None);
    // The neighbouring rock shows that the update removes only what was asked for.
    EXPECT_NE(room.GetGridEntity(2 + 1 * width), nullptr);
    EXPECT_NE(room.GetGridEntity(3 + 1 * width), nullptr);
    EXPECT_FALSE(room.DamageGrid(448, 1));
    EXPECT_FALSE(room.DamageGrid(0, 1)) << "an empty cell";
}

} // namespace
