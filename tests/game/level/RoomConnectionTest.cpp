/*
 * Checks how Level joins placed rooms through their doors and what it works out from those links.
 * One group places a few rooms by hand; the other builds whole last floors from the bundled stages
 * and measures distances to the first boss room. ConnectRooms has to run after the rooms are
 * placed and before door targets, allowed doors or boss distances are read. Cells are numbered x +
 * 13 * y, and negative numbers reach records off the grid.
 */
#include <gtest/gtest.h>

#include "BuildDir.h"
#include "FloorLayouts.h"
#include "CapturedLog.h"
#include "FloorText.h"
#include "Filesys/FileManager.h"
#include "RequireContent.h"
#include "level/Level.h"
#include "room/RoomConfig.h"

namespace {

class RoomConnectionTest : public ::testing::Test
{
protected:
    // Puts a layout at a grid cell under the next free list index. The layout size is in tiles and
    // one cell is 13 by 7, so a 26 by 14 layout covers two cells each way. The door mask is given
    // apart from the doors of the layout, so the two may differ.
    void Place(int32_t x, int32_t y, const RoomConfig::Room& layout, uint8_t doorMask)
    {
        LevelGenerator::Room room;
        room.ListIndex = m_level.GetRoomCount();
        room.X = x;
        room.Y = y;
        room.W = layout.Width / 13;
        room.H = layout.Height / 7;
        room.Shape = layout.Shape;
        room.DoorMask = doorMask;
        // A failure here leaves only this helper; the calling test carries on.
        ASSERT_TRUE(m_level.PlaceRoom(room, &layout, 1));
    }
    uint8_t Allowed(int32_t cell) { return m_level.GetRoomByIdx(cell).AllowedDoors; }

    // Declared before the level, so it is constructed first and destroyed last.
    CapturedLog m_log;
    Level m_level;
};

TEST_F(RoomConnectionTest, DoorsIntoEmptyCellsCloseAndSecretRoomsOpenBothWays)
{
    const RoomConfig::Room plain = FloorLayout(ROOM_DEFAULT, ROOM_SHAPE_SMALL, 0x0F);
    const RoomConfig::Room secret = FloorLayout(ROOM_SECRET, ROOM_SHAPE_SMALL, 0x0F);
    Place(0, 0, plain, 0x0F);
    Place(1, 0, secret, 0x00);
    m_level.ConnectRooms();

    // Slot 3 keeps its target, cell 13, although that cell is empty; only its allowed bit goes,
    // turning 0x0F into 0x07.
    const RoomDescriptor& corner = m_level.GetRoomByIdx(0);
    EXPECT_EQ(corner.DoorTargetGridIndex[0], -1);
    EXPECT_EQ(corner.DoorTargetGridIndex[2], 1);
    EXPECT_EQ(corner.DoorTargetGridIndex[3], 13);
    // Left and up lead off the map and keep their bits; down leads into an empty cell.
    EXPECT_EQ(Allowed(0), 0x07);
    // The secret room was placed with no open doors, so this bit can only come from ConnectRooms.
    EXPECT_EQ(Allowed(1) & 0x01, 0x01) << "the secret room opens its side facing the door";
    EXPECT_EQ(Allowed(1) & 0x0E, 0x00);
}

TEST_F(RoomConnectionTest, LargeAndLShapedRoomsLeadFromEachSlot)
{
    const RoomConfig::Room big = FloorLayout(ROOM_DEFAULT, ROOM_SHAPE_BIG, 0xFF);
    const RoomConfig::Room corner = FloorLayout(ROOM_DEFAULT, ROOM_SHAPE_L_NO_TOP_LEFT, 0xFF);
    Place(3, 3, big, 0xFF);
    Place(7, 7, corner, 0xFF);
    m_level.ConnectRooms();

    // Left, up, right and down of the first cell on each side, then the same for the second. The
    // room covers columns 3 and 4 of rows 3 and 4, so slot 6 leads to column 5, row 4.
    const int32_t bigTargets[8] = {2 + 13 * 3, 3 + 13 * 2, 5 + 13 * 3, 3 + 13 * 5,
                                   2 + 13 * 4, 4 + 13 * 2, 5 + 13 * 4, 4 + 13 * 5};
    for (int32_t slot = 0; slot < 8; ++slot)
        EXPECT_EQ(m_level.GetRoomByIdx(3 + 13 * 3).DoorTargetGridIndex[slot], bigTargets[slot]) << slot;
    // Looked up by its top right cell, as its own top left cell (7, 7) is not part of the room.
    const RoomDescriptor& l = m_level.GetRoomByIdx(8 + 13 * 7);
    EXPECT_EQ(l.DoorTargetGridIndex[0], 7 + 13 * 7) << "into the missing quarter";
    EXPECT_EQ(l.DoorTargetGridIndex[1], 7 + 13 * 7);
    EXPECT_EQ(l.DoorTargetGridIndex[2], 9 + 13 * 7);

    const int32_t bigCell = 3 + 13 * 3;
    struct Case
    {
        int32_t Cell;
        int32_t Side;
        int32_t Slot;
    };
    // Goes from a covered cell and a side back to the slot. For the bottom right cell, bigCell +
    // 14, the right side is slot 6 and the bottom is slot 7.
    for (const Case& c : {Case{bigCell + 1, 1, 5}, Case{bigCell, 0, 0}, Case{bigCell + 13, 0, 4}, Case{bigCell, 1, 1},
                          Case{bigCell + 14, 2, 6}, Case{bigCell + 14, 3, 7}})
        EXPECT_EQ(m_level.get_target_slot(c.Cell, c.Side), c.Slot) << c.Cell << " side " << c.Side;
}

TEST_F(RoomConnectionTest, MissingDoorsAndCellsOutsideAreReported)
{
    const RoomConfig::Room doorless = FloorLayout(ROOM_DEFAULT, ROOM_SHAPE_SMALL, 0x00);
    const RoomConfig::Room upOnly = FloorLayout(ROOM_DEFAULT, ROOM_SHAPE_SMALL, 0x02);
    Place(5, 5, doorless, 0);
    Place(6, 6, upOnly, 0);
    // Cell 70 is 5 + 13 * 5. Even without a door an answer comes back, 6, the second slot of side
    // 2, and the failure shows only in the log.
    EXPECT_EQ(m_level.get_target_slot(5 + 13 * 5, 2), 6);
    EXPECT_TRUE(m_log.Contains("Level::get_target_slot: Could not find a valid door slot for room idx 70\n"));
    EXPECT_EQ(m_level.get_target_slot(6 + 13 * 6, 0), 1) << "the search goes round to the first door";
    // 169 is the first index past the 13 by 13 grid.
    EXPECT_FALSE(m_level.can_enter_cell(169, 0));
    EXPECT_TRUE(m_log.Contains("Level::can_enter_cell: Idx out of bounds"));
    EXPECT_FALSE(m_level.can_enter_cell(0, 0)) << "an empty cell";

    RoomConfig::Room offGrid = FloorLayout(ROOM_DEVIL, ROOM_SHAPE_SMALL, 0x09);
    // The record holds only a pointer, so the layout must stay alive while ConnectRooms runs. A
    // room off the grid has no neighbours, and its allowed doors match those of its layout, 0x09.
    m_level.GetRoomByIdx(-1).Data = &offGrid;
    m_level.ConnectRooms();
    EXPECT_EQ(Allowed(-1), 0x09);
}

class FinalBossDistanceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The file manager is global, so it is cleared before and after each test to keep the
        // resource root from leaking into others.
        ZIRK::Filesys::g_FileManager.Clear();
        ZIRK::Filesys::g_FileManager.SetResourceRoot((BuildDir() + "/resources/").c_str());
        SKIP_UNLESS_BUILT(m_config.LoadStages("stages.xml"), "the bundled stages and rooms");
    }
    void TearDown() override { ZIRK::Filesys::g_FileManager.Clear(); }

    RoomConfig m_config;
};

TEST_F(FinalBossDistanceTest, DistancesGrowByOneAwayFromTheFirstBossRoom)
{
    for (uint32_t seed : {11u, 2024u, 777u})
    {
        FloorText::Request request;
        request.StageSeed = seed;
        request.Stage = 12;
        Level level;
        ASSERT_TRUE(FloorText::Build(m_config, request, level)) << seed;
        // The distances and the check below both follow door targets and allowed doors, so the
        // rooms are connected first.
        level.ConnectRooms();
        level.ComputeFinalBossDistance();
        const RoomDescriptor& boss = *level.GetRoomInSlot(level.GetFirstBossRoomListIndex());
        // The cells behind a room's open doors, and behind theirs: where its distance spreads.
        const auto twoDoorsAway = [&](const RoomDescriptor& from, int32_t cell) {
            for (int32_t door = 0; door < 8; ++door)
            {
                const int32_t next = from.DoorTargetGridIndex[door];
                // Distance spreads neither through a closed door nor into an empty cell.
                if ((from.AllowedDoors & (1u << door)) == 0 || next < 0 || level.GetGridSlot(next) < 0)
                    continue;
                const RoomDescriptor& middle = level.GetRoomByIdx(next);
                // A room directly behind the first door counts too, so one step of distance covers
                // one or two doors.
                if (middle.GridIndex == level.GetRoomByIdx(cell).GridIndex)
                    return true;
                // Grid slots are compared rather than cells, so any cell of a large room matches.
                for (int32_t far = 0; far < 8; ++far)
                    if ((middle.AllowedDoors & (1u << far)) != 0 && middle.DoorTargetGridIndex[far] >= 0 &&
                        level.GetGridSlot(middle.DoorTargetGridIndex[far]) == level.GetGridSlot(cell))
                        return true;
            }
            return false;
        };
        int32_t reached = 0;
        for (int32_t slot = 0; slot < level.GetRoomCount(); ++slot)
        {
            const RoomDescriptor& room = *level.GetRoomInSlot(slot);
            if (room.FinalBossDistance <= 0)
                continue;
            ++reached;
            // A room at distance 3 needs one at distance 2 within two doors. At distance 1 the
            // source must be the first boss room itself, so other rooms at 0 are not accepted as a
            // source.
            const int32_t wanted = room.FinalBossDistance - 1;
            bool spreadFrom = wanted == 0 && twoDoorsAway(boss, room.SafeGridIndex);
            for (int32_t other = 0; other < level.GetRoomCount() && !spreadFrom; ++other)
            {
                const RoomDescriptor& closer = *level.GetRoomInSlot(other);
                spreadFrom = wanted > 0 && closer.FinalBossDistance == wanted && twoDoorsAway(closer, room.SafeGridIndex);
            }
            EXPECT_TRUE(spreadFrom) << "seed " << seed << " room " << slot << " at " << room.FinalBossDistance;
        }
        // Keeps the test from passing on a floor where no room was measured.
        EXPECT_GT(reached, 0) << seed;
    }
}

TEST_F(FinalBossDistanceTest, AnOrdinaryRoomInTheMapsFirstCellIsMeasuredToo)
{
    struct Row
    {
        uint32_t Seed;
        int32_t Distance;
    };
    // Last floors whose top left cell holds an ordinary room, one to three steps from the first boss.
    const Row rows[] = {{77u, 1}, {87u, 2}, {54u, 3}};
    for (const Row& row : rows)
    {
        FloorText::Request request;
        request.StageSeed = row.Seed;
        request.Stage = 12;
        Level level;
        ASSERT_TRUE(FloorText::Build(m_config, request, level)) << row.Seed;
        level.ConnectRooms();
        level.ComputeFinalBossDistance();
        // Cell 0 is a valid index, and its room must get a distance like any other.
        const RoomDescriptor& corner = level.GetRoomByIdx(0);
        ASSERT_NE(corner.Data, nullptr) << row.Seed;
        // These seeds serve only while they put an ordinary room in the corner. If generation
        // changes, this check and the one above fail before the distance is compared.
        EXPECT_EQ(corner.Data->Type, ROOM_DEFAULT) << row.Seed;
        EXPECT_EQ(corner.FinalBossDistance, row.Distance) << row.Seed;
    }
}

} // namespace

// The small room in cell 0 is the current room here and is left out, so the four cells of the big
// room are the whole choice.
TEST_F(RoomConnectionTest, RandomRoomCountsEachCoveredCellAndNeverTheCurrentRoom)
{
    const RoomConfig::Room plain = FloorLayout(ROOM_DEFAULT, ROOM_SHAPE_SMALL, 0x0F);
    const RoomConfig::Room big = FloorLayout(ROOM_DEFAULT, ROOM_SHAPE_BIG, 0xFF);
    m_level.ClearRooms();
    Place(0, 0, plain, 0x0F);
    Place(3, 3, big, 0xFF);
    const int32_t bigCells[4] = {42, 43, 55, 56};

    std::array<int32_t, 4> hits{};
    for (uint32_t seed = 1; seed <= 200; ++seed)
    {
        const int32_t answer = m_level.GetRandomRoomIndex(false, seed);
        // Repeats the draw with an equally seeded generator: the first number modulo 4 picks the
        // cell in ascending order, so a remainder of 2 gives 55.
        RNG expected;
        expected.SetSeed(seed, 16);
        ASSERT_EQ(answer, bigCells[expected.Next() % 4]) << seed;
        for (size_t i = 0; i < 4; ++i)
            hits[i] += answer == bigCells[i] ? 1 : 0;
    }
    for (size_t i = 0; i < 4; ++i)
        EXPECT_GT(hits[i], 0) << "every cell of the big room is a candidate of its own";
    // Without a running game there is no next stage, so the error room never joins.
    EXPECT_NE(m_level.GetRandomRoomIndex(true, 7), -2);
}

// The only room is the current one, so no candidate is left and the answer is -1 with either flag.
TEST_F(RoomConnectionTest, RandomRoomOnAOneRoomFloorIsNone)
{
    m_level.ClearRooms();
    Place(0, 0, FloorLayout(ROOM_DEFAULT, ROOM_SHAPE_SMALL, 0x0F), 0x0F);
    EXPECT_EQ(m_level.GetRandomRoomIndex(false, 1), -1);
    EXPECT_EQ(m_level.GetRandomRoomIndex(true, 1), -1);
}
