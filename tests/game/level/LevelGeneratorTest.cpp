/*
 * Checks the floor layout generator by itself, without room contents. The tests seed a generator,
 * call Generate, then read the result through Rooms, DeadEnds, OtherRooms and RoomAt. Calls that
 * alter a finished layout, such as resizing a dead end, taking boss rooms or placing a secret
 * room, come after Generate because they work on the rooms it leaves. Rules that hang on random
 * draws are tried over many seeds, with a counter proving that the wanted case really came up.
 */
#include <gtest/gtest.h>

#include <array>
#include <set>

#include "level/LevelGenerator.h"

namespace {

using Cell = LevelGenerator::Cell;
// One bit per shape number: 0x1FFE sets bits 1 to 12. Bit 0 stays clear because shapes count from
// 1.
constexpr uint32_t kAllShapes = 0x1FFE;
constexpr uint32_t kSmallOnly = 1u << 1;

// The multiplier is odd and the product wraps at 32 bits, so different inputs give different seeds
// and only 0 gives seed 0. For example, 2 gives 1013904226.
uint32_t SpreadSeed(uint32_t i)
{
    return i * 2654435761u;
}

// Pairs of distinct rooms sharing a cell edge.
int CountTouchingPairs(const LevelGenerator& generator)
{
    // Each pair is stored smaller index first, so two rooms that share several edges still count
    // once.
    std::set<std::pair<int, int>> pairs;
    for (int y = 0; y < 13; ++y)
        for (int x = 0; x < 13; ++x)
        {
            const int a = generator.RoomAt({x, y});
            // Looking only right and down meets each edge once. At x or y 12 this asks for a cell
            // just off the grid, where the count relies on RoomAt giving -1.
            for (Cell next : {Cell{x + 1, y}, Cell{x, y + 1}})
            {
                const int b = generator.RoomAt(next);
                if (a != -1 && b != -1 && a != b)
                    pairs.insert({std::min(a, b), std::max(a, b)});
            }
        }
    return static_cast<int>(pairs.size());
}

TEST(LevelGeneratorTest, ZeroRoomsGiveTheStartRoomAndItsAddedDeadEnds)
{
    LevelGenerator generator(SpreadSeed(7));
    generator.Generate(0, false, false, false, kAllShapes);
    const auto& rooms = generator.Rooms();
    ASSERT_EQ(rooms.size(), 6u) << "the start room and five added rooms";
    EXPECT_EQ(rooms[0].TopLeft(), (Cell{6, 6}));
    // Left, up, right and down of (6, 6), then the cell to the left of the first added room.
    const Cell expected[5] = {{5, 6}, {6, 5}, {7, 6}, {6, 7}, {4, 6}};
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_EQ(rooms[i + 1].TopLeft(), expected[i]) << i;
        EXPECT_EQ(rooms[i + 1].Shape, 1) << i;
    }
    // Only four cells touch the start room; the fifth room hangs off the first, which so
    // stops being a dead end. The deepest is swapped to the front, so the one it displaced
    // goes to the back.
    EXPECT_EQ(generator.DeadEnds(), (std::vector<int32_t>{5, 3, 4, 2}));
    // Room 1 at (5, 6) has room 5 behind it, so it is listed here with the start room and not
    // among the dead ends.
    EXPECT_EQ(generator.OtherRooms(), (std::vector<int32_t>{0, 1}));
}

// Runs the same seeds just below and at the sixteen-room limit. Only floors with exactly the
// requested rooms plus the start room are judged.
TEST(LevelGeneratorTest, TheStartRoomTakesTwoOrThreeChildrenUpToFifteenRooms)
{
    int sawMoreThanThree = 0;
    for (uint32_t i = 1; i <= 200; ++i)
    {
        for (int count : {15, 16})
        {
            LevelGenerator generator(SpreadSeed(i));
            generator.Generate(count, false, false, false, kSmallOnly);
            if (generator.Rooms().size() != static_cast<size_t>(count) + 1)
                continue; // rooms added for dead ends may sit beside the start room too
            // Depth 1 marks the rooms hanging directly off the start room.
            int children = 0;
            for (const auto& room : generator.Rooms())
                children += room.Depth == 1 ? 1 : 0;
            if (count == 15)
            {
                EXPECT_GE(children, 2) << i;
                EXPECT_LE(children, 3) << i;
            }
            else if (children > 3)
                ++sawMoreThanThree;
        }
    }
    EXPECT_GT(sawMoreThanThree, 0) << "from sixteen rooms on the start room takes every candidate";
}

// Only one-cell rooms are allowed, because a larger room would muddle the count. A tree of 31
// rooms has exactly 30 touching pairs, so a 31st pair means a loop.
TEST(LevelGeneratorTest, LoopsAppearOnlyWhenAllowed)
{
    int loopedFloors = 0;
    for (uint32_t i = 1; i <= 200; ++i)
    {
        for (bool loops : {false, true})
        {
            LevelGenerator generator(SpreadSeed(i));
            generator.Generate(30, false, false, loops, kSmallOnly);
            const int rooms = static_cast<int>(generator.Rooms().size());
            const int pairs = CountTouchingPairs(generator);
            if (!loops)
                EXPECT_EQ(pairs, rooms - 1) << "one-cell rooms without loops form a tree, seed " << i;
            else if (pairs > rooms - 1)
                ++loopedFloors;
        }
    }
    EXPECT_GT(loopedFloors, 0);
    EXPECT_LT(loopedFloors, 200) << "a loop waits for a draw divisible by ten";
}

TEST(LevelGeneratorTest, SameSeedAndFlagsGiveTheSameLayoutAndDeadEndOrder)
{
    for (uint32_t i = 1; i <= 20; ++i)
    {
        LevelGenerator a(SpreadSeed(i));
        LevelGenerator b(SpreadSeed(i));
        a.Generate(18, true, true, false, kAllShapes);
        b.Generate(18, true, true, false, kAllShapes);
        ASSERT_EQ(a.Rooms().size(), b.Rooms().size());
        for (size_t r = 0; r < a.Rooms().size(); ++r)
        {
            EXPECT_EQ(a.Rooms()[r].TopLeft(), b.Rooms()[r].TopLeft());
            EXPECT_EQ(a.Rooms()[r].Shape, b.Rooms()[r].Shape);
        }
        EXPECT_EQ(a.DeadEnds(), b.DeadEnds());
        // The zero-room floor, made with these two flags off, has a room in this very cell.
        EXPECT_EQ(a.RoomAt({6, 5}), -1) << "the cell above the start room stays free";
    }
}

// The resize must be all or nothing: the grid, the room record and the dead-end list are each
// compared with their state before the call.
TEST(LevelGeneratorTest, AFailedResizeLeavesTheGridUnchanged)
{
    LevelGenerator generator(SpreadSeed(3));
    generator.Generate(12, false, false, false, kAllShapes);
    ASSERT_FALSE(generator.DeadEnds().empty());
    const int32_t deadEnd = generator.DeadEnds().front();
    // A copy, not a reference, so that it keeps the old values if the resize changes the room.
    const auto before = generator.Rooms()[deadEnd];
    std::array<int32_t, 169> cells;
    // Index i stands for column i % 13 and row i / 13, so 20 is the cell (7, 1).
    for (int i = 0; i < 169; ++i)
        cells[i] = generator.RoomAt({i % 13, i / 13});
    // No door toward the parent in the layout: no placement can take it.
    EXPECT_FALSE(generator.TryResizeRoom(deadEnd, 1, 0));
    EXPECT_FALSE(generator.TryResizeRoom(deadEnd, 8, 0));
    for (int i = 0; i < 169; ++i)
        EXPECT_EQ(generator.RoomAt({i % 13, i / 13}), cells[i]) << i;
    EXPECT_EQ(generator.Rooms()[deadEnd].TopLeft(), before.TopLeft());
    EXPECT_EQ(generator.Rooms()[deadEnd].Shape, before.Shape);
    EXPECT_EQ(generator.DeadEnds().front(), deadEnd);
}

// Takes two boss rooms with identical calls. The first may fail for lack of a fitting dead end,
// but once it succeeds the second must succeed too.
TEST(LevelGeneratorTest, TheSecondBossRoomSitsBehindTheFirst)
{
    int checked = 0;
    for (uint32_t i = 1; i <= 50; ++i)
    {
        LevelGenerator generator(SpreadSeed(i));
        generator.Generate(14, false, true, false, kAllShapes);
        const int32_t first = generator.TakeBossRoom(1, 0x0F, false);
        if (first == -1)
            continue;
        const int32_t second = generator.TakeBossRoom(1, 0x0F, false);
        ASSERT_NE(second, -1) << i;
        const auto& room = generator.Rooms()[second];
        // Steps in the order left, up, right, down, indexed by Direction. Undoing the step from
        // the connecting cell gives the parent's cell: (5, 6) with direction 0 comes from (6, 6).
        const Cell steps[4] = {{-1, 0}, {0, -1}, {1, 0}, {0, 1}};
        const Cell parentCell{room.ConnectingCell.X - steps[room.Direction].X,
                              room.ConnectingCell.Y - steps[room.Direction].Y};
        EXPECT_EQ(generator.RoomAt(parentCell), first) << i;
        // ParentSlot is a door slot of the parent, so the first room must have that door in its
        // mask.
        EXPECT_NE(generator.Rooms()[first].DoorMask & (1u << room.ParentSlot), 0u) << i;
        ++checked;
    }
    EXPECT_GT(checked, 25);
}

TEST(LevelGeneratorTest, DeadEndsResizeToTheShapeOfTheLayout)
{
    int resized = 0;
    for (uint32_t i = 1; i <= 50; ++i)
    {
        LevelGenerator generator(SpreadSeed(i));
        generator.Generate(14, false, false, false, kAllShapes);
        const size_t deadEnds = generator.DeadEnds().size();
        // Shape 8 covers four cells, so a dead end must find free space to grow. Seeds where none
        // can are skipped, and the final count shows that some did.
        const int32_t room = generator.TakeDeadEnd(8, 0xFF);
        if (room == -1)
            continue;
        EXPECT_EQ(generator.Rooms()[room].Shape, 8);
        EXPECT_EQ(generator.DeadEnds().size(), deadEnds - 1);
        std::array<Cell, 4> cells;
        // The count is asserted first because the loop below reads all four entries.
        ASSERT_EQ(LevelGenerator::CoveredCells(generator.Rooms()[room].TopLeft(), 8, cells), 4);
        for (const Cell& cell : cells)
            EXPECT_EQ(generator.RoomAt(cell), room);
        ++resized;
    }
    EXPECT_GT(resized, 0);
}

TEST(LevelGeneratorTest, DoorTargetsAndOwnCellsOfTheShapes)
{
    // Every room has its top left at (5, 6). Slots 0 to 3 are left, up, right and down, and 4 to 7
    // repeat those sides for the second cell. A slot the shape lacks gives (-1, -1). Shape 9 has
    // no top left quarter, so its slots 0 and 1 both lead into (5, 6), from (6, 6) and from (5,
    // 7).
    const struct
    {
        int Shape, Slot;
        Cell Target, Own;
    } cases[] = {
        {1, 0, {4, 6}, {5, 6}},   {1, 4, {-1, -1}, {-1, -1}}, {2, 1, {-1, -1}, {-1, -1}}, {4, 6, {6, 7}, {5, 7}},
        {6, 7, {6, 7}, {6, 6}},   {8, 3, {5, 8}, {5, 7}},     {9, 0, {5, 6}, {6, 6}},     {9, 1, {5, 6}, {5, 7}},
        {10, 5, {6, 6}, {6, 7}},  {11, 4, {5, 7}, {6, 7}},    {12, 6, {6, 7}, {5, 7}},    {12, 7, {6, 7}, {6, 6}},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(LevelGenerator::DoorTarget({5, 6}, c.Shape, c.Slot, true), c.Target) << c.Shape << "/" << c.Slot;
        EXPECT_EQ(LevelGenerator::OwnCell({5, 6}, c.Shape, c.Slot), c.Own) << c.Shape << "/" << c.Slot;
    }
}

TEST(LevelGeneratorTest, SecretRoomTakesTheBestFreeCellOutsideTheExcluded)
{
    LevelGenerator generator(SpreadSeed(11));
    generator.Generate(10, false, false, false, kAllShapes);
    std::array<bool, 169> excluded{};
    excluded.fill(true);
    // The refused call comes first on the same generator, so the success below also shows that a
    // refusal does not spoil later placement.
    EXPECT_EQ(generator.PlaceSecretRoom(excluded), -1) << "every cell excluded";
    excluded.fill(false);
    const int32_t secret = generator.PlaceSecretRoom(excluded);
    ASSERT_NE(secret, -1);
    const auto& room = generator.Rooms()[secret];
    EXPECT_TRUE(room.Secret);
    EXPECT_EQ(room.Shape, 1);
    EXPECT_GE(room.NeighbourCount, 1);
}

} // namespace
