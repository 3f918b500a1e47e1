/*
 * Checks the geometry of RoomGrid for room shapes 1 to 12: which cells are floor, wall or door,
 * where the bounds lie, and how positions are indexed, clamped, wrapped and drawn at random. The
 * tables share one frame: a cell is 40 units wide, the centre of cell (0, 0) is at (40, 120), and
 * an index is column + row x width. In a full-sized room the bounds follow the inner edge of the
 * wall ring, so shape 1 spans (60, 140) to (580, 420).
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "Math/Vector2.h"
#include "room/RoomShape.h"
#include "roomgrid/RoomGrid.h"

namespace {

using ZIRK::Math::Vector2;

struct ShapeSize
{
    int Width;
    int Height;
};

// Grid sizes (the layout plus the wall ring) by shape 1..12.
constexpr ShapeSize kSizes[13] = {{0, 0},   {15, 9},  {15, 9},  {15, 9},  {15, 16}, {15, 16}, {28, 9},
                                  {28, 9},  {28, 16}, {28, 16}, {28, 16}, {28, 16}, {28, 16}};

// The shape indexes kSizes, so it must be 1 to 12. The check is an EXPECT because gtest's ASSERT
// macros return without a value and do not compile in a function that returns a grid.
RoomGrid GridOfShape(int shape)
{
    RoomGrid grid;
    EXPECT_TRUE(grid.SetShape(shape, kSizes[shape].Width, kSizes[shape].Height)) << shape;
    return grid;
}

// World position of a cell's middle: cell (1, 1) gives (80, 160). The cell reaches 20 units to
// each side, here from 60 to 100 across.
Vector2 Centre(int column, int row)
{
    return Vector2(40.0f + 40.0f * static_cast<float>(column), 120.0f + 40.0f * static_cast<float>(row));
}

// The room as a picture: 'D' door cells of the slots the shape can have, '.' cells
// whose centre lies inside the room, '#' the rest.
std::vector<std::string> Draw(const RoomGrid& grid)
{
    std::vector<std::string> rows(grid.GetHeight(), std::string(grid.GetWidth(), '#'));
    for (int row = 0; row < grid.GetHeight(); ++row)
    {
        for (int column = 0; column < grid.GetWidth(); ++column)
        {
            if (grid.IsPositionInRoom(Centre(column, row), 0.0f))
                rows[row][column] = '.';
        }
    }
    for (int slot = 0; slot < 8; ++slot)
    {
        // GetDoorGridIndex computes a cell even for a slot the shape lacks, so the mask has to be
        // asked first. Slot 4 of shape 1 gives 165, which would be row 11 of a picture with 9
        // rows.
        if ((GetRoomShapeDoorSlots(grid.GetShape()) & (1u << slot)) == 0)
            continue;
        const int index = RoomGrid::GetDoorGridIndex(slot, grid.GetWidth(), grid.GetHeight(), grid.GetShape());
        rows[index / grid.GetWidth()][index % grid.GetWidth()] = 'D';
    }
    return rows;
}

TEST(RoomGridGeometryTest, TheWalkableCellsAndDoorCellsOfTheShapes)
{
    struct Case
    {
        int Shape;
        std::vector<std::string> Picture;
    };
    const Case cases[] = {
        {1,
         {"#######D#######",
          "#.............#",
          "#.............#",
          "#.............#",
          "D.............D",
          "#.............#",
          "#.............#",
          "#.............#",
          "#######D#######"}},
        {2,
         {"###############",
          "###############",
          "###############",
          "#.............#",
          "D.............D",
          "#.............#",
          "###############",
          "###############",
          "###############"}},
        {3,
         {"#######D#######",
          "#####.....#####",
          "#####.....#####",
          "#####.....#####",
          "#####.....#####",
          "#####.....#####",
          "#####.....#####",
          "#####.....#####",
          "#######D#######"}},
        {9,
         {"####################D#######",
          "##############.............#",
          "##############.............#",
          "##############.............#",
          "#############D.............D",
          "##############.............#",
          "##############.............#",
          "#######D######.............#",
          "#..........................#",
          "#..........................#",
          "#..........................#",
          "D..........................D",
          "#..........................#",
          "#..........................#",
          "#..........................#",
          "#######D############D#######"}},
        {12,
         {"#######D############D#######",
          "#..........................#",
          "#..........................#",
          "#..........................#",
          "D..........................D",
          "#..........................#",
          "#..........................#",
          "#..........................#",
          "#.............######D#######",
          "#.............##############",
          "#.............##############",
          "D.............D#############",
          "#.............##############",
          "#.............##############",
          "#.............##############",
          "#######D####################"}},
    };
    for (const Case& c : cases)
    {
        const std::vector<std::string> drawn = Draw(GridOfShape(c.Shape));
        for (size_t row = 0; row < c.Picture.size(); ++row)
            EXPECT_EQ(drawn[row], c.Picture[row]) << "shape " << c.Shape << ", row " << row;
    }
}

// A room corner is the corner tile's centre moved 20 units outwards: shape 3 starts at tile (5,
// 1), centre (240, 160), hence (220, 140). The L shapes 9 to 12 report the corners of the whole
// block, missing quarter included.
TEST(RoomGridGeometryTest, CornersCentresAndTileRectanglesOfAllTwelveShapes)
{
    struct Case
    {
        int Shape;
        Vector2 TopLeft, BottomRight, Centre;
        RoomGrid::LRoomTileDesc Tiles;
    };
    // Rooms without a missing quarter list one rectangle twice, as upper and lower part; an L
    // splits between rows 7 and 8. The centre of an L is that of the quarter diagonally opposite
    // the gap, (840, 560) for shape 9, not the inner corner (580, 420).
    const Case cases[] = {
        {1, {60, 140}, {580, 420}, {320, 280}, {{1, 1}, {13, 7}, {1, 1}, {13, 7}}},
        {2, {60, 220}, {580, 340}, {320, 280}, {{1, 3}, {13, 5}, {1, 3}, {13, 5}}},
        {3, {220, 140}, {420, 420}, {320, 280}, {{5, 1}, {9, 7}, {5, 1}, {9, 7}}},
        {4, {60, 140}, {580, 700}, {320, 420}, {{1, 1}, {13, 14}, {1, 1}, {13, 14}}},
        {5, {220, 140}, {420, 700}, {320, 420}, {{5, 1}, {9, 14}, {5, 1}, {9, 14}}},
        {6, {60, 140}, {1100, 420}, {580, 280}, {{1, 1}, {26, 7}, {1, 1}, {26, 7}}},
        {7, {60, 220}, {1100, 340}, {580, 280}, {{1, 3}, {26, 5}, {1, 3}, {26, 5}}},
        {8, {60, 140}, {1100, 700}, {580, 420}, {{1, 1}, {26, 14}, {1, 1}, {26, 14}}},
        {9, {60, 140}, {1100, 700}, {840, 560}, {{14, 1}, {26, 7}, {1, 8}, {26, 14}}},
        {10, {60, 140}, {1100, 700}, {320, 560}, {{1, 1}, {13, 7}, {1, 8}, {26, 14}}},
        {11, {60, 140}, {1100, 700}, {840, 280}, {{1, 1}, {26, 7}, {14, 8}, {26, 14}}},
        {12, {60, 140}, {1100, 700}, {320, 280}, {{1, 1}, {26, 7}, {1, 8}, {13, 14}}},
    };
    for (const Case& c : cases)
    {
        const RoomGrid grid = GridOfShape(c.Shape);
        EXPECT_EQ(grid.GetTopLeftPos(), c.TopLeft) << c.Shape;
        EXPECT_EQ(grid.GetBottomRightPos(), c.BottomRight) << c.Shape;
        EXPECT_EQ(grid.GetCenterPos(), c.Centre) << c.Shape;
        EXPECT_EQ(grid.IsLShaped(), c.Shape >= 9) << c.Shape;
        const RoomGrid::LRoomTileDesc tiles = grid.GetLRoomTileDesc();
        const RoomGrid::Tile got[] = {tiles.UpperTopLeft, tiles.UpperBottomRight, tiles.LowerTopLeft,
                                      tiles.LowerBottomRight};
        const RoomGrid::Tile want[] = {c.Tiles.UpperTopLeft, c.Tiles.UpperBottomRight, c.Tiles.LowerTopLeft,
                                       c.Tiles.LowerBottomRight};
        for (int corner = 0; corner < 4; ++corner)
        {
            EXPECT_EQ(got[corner].Column, want[corner].Column) << c.Shape << " corner " << corner;
            EXPECT_EQ(got[corner].Row, want[corner].Row) << c.Shape << " corner " << corner;
        }
    }
    const RoomGrid::LRoomAreaDesc area = GridOfShape(9).GetLRoomAreaDesc();
    EXPECT_EQ(area.UpperTopLeft, Vector2(580, 140));
    EXPECT_EQ(area.LowerBottomRight, Vector2(1100, 700));
    EXPECT_EQ(GridOfShape(2).GetLRoomAreaDesc().LowerTopLeft, Vector2(60, 220));
}

// In an L the two slots beside the missing quarter move to its inner walls. Slot 0 goes from 112
// (row 4, column 0) in shape 8 to 125 (row 4, column 13) in shape 9, and slot 1 from 7 to 203 (row
// 7, column 7).
TEST(RoomGridGeometryTest, DoorCellsOfEverySlot)
{
    struct Case
    {
        int Shape;
        int Cells[8];
    };
    // Column + row x width; a slot outside 1..7 gets slot 0's cell.
    const Case cases[] = {
        {1, {60, 7, 74, 127, 165, 20, 179, 140}},
        {8, {112, 7, 139, 427, 308, 20, 335, 440}},
        {9, {125, 203, 139, 427, 308, 20, 335, 440}},
        {10, {112, 7, 126, 427, 308, 216, 335, 440}},
        {11, {112, 7, 139, 231, 321, 20, 335, 440}},
        {12, {112, 7, 139, 427, 308, 20, 322, 244}},
    };
    for (const Case& c : cases)
    {
        for (int slot = 0; slot < 8; ++slot)
        {
            EXPECT_EQ(RoomGrid::GetDoorGridIndex(slot, kSizes[c.Shape].Width, kSizes[c.Shape].Height, c.Shape),
                      c.Cells[slot])
                << "shape " << c.Shape << " slot " << slot;
        }
        EXPECT_EQ(RoomGrid::GetDoorGridIndex(8, kSizes[c.Shape].Width, kSizes[c.Shape].Height, c.Shape), c.Cells[0]);
        EXPECT_EQ(RoomGrid::GetDoorGridIndex(-3, kSizes[c.Shape].Width, kSizes[c.Shape].Height, c.Shape), c.Cells[0]);
    }
}

TEST(RoomGridGeometryTest, IndicesOfPositionsAndCellsIncludingTheEdges)
{
    const RoomGrid grid = GridOfShape(1);
    struct Case
    {
        Vector2 Position;
        int Index;
        int Clamped;
    };
    // The clamped index limits column and row separately: (10000, 200) becomes column 14, row 2,
    // index 44. Converting a float as large as 1e30f to int is undefined in C++, so the limit has
    // to come before the conversion.
    const Case cases[] = {
        {{-10, 120}, 0, 0},          {{-20, 120}, -1, 0},          {{59.9f, 139.9f}, 0, 0},
        {{60, 140}, 16, 16},         {{100, 200}, 32, 32},         {{600, 440}, 134, 134},
        {{620, 460}, -1, 134},       {{-100, -100}, -1, 0},        {{10000, 200}, -1, 44},
        {{300, 1e30f}, -1, 127},     {{1e30f, -1e30f}, -1, 14},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(grid.GetGridIndex(c.Position), c.Index) << c.Position.X << ", " << c.Position.Y;
        EXPECT_EQ(grid.GetClampedGridIndex(c.Position), c.Clamped) << c.Position.X << ", " << c.Position.Y;
    }
    EXPECT_EQ(grid.GetGridIndexAt(14, 8), 134);
    // Column 15 of row 0 would add up to 15, a valid index belonging to row 1, so column and row
    // each need their own range check.
    EXPECT_EQ(grid.GetGridIndexAt(15, 0), -1);
    EXPECT_EQ(grid.GetGridIndexAt(0, 9), -1);
    EXPECT_EQ(grid.GetGridIndexAt(-1, 0), -1);
    // Here -1 is not refused: integer division cuts towards zero, so it reads as column -1, row 0,
    // one cell to the left of cell 0.
    EXPECT_EQ(grid.GetGridPosition(-1), Vector2(0, 120));
    EXPECT_EQ(grid.GetGridPosition(16), Vector2(80, 160));
}

// A point in the missing quarter of an L leaves it along the axis with the shorter way. In shape
// 9, (100, 200) is 480 from X = 580 but 220 from Y = 420, so it moves down; (570, 150) is only 10
// away sideways and moves right. The tie at (560, 400) goes vertically.
TEST(RoomGridGeometryTest, ClampingPushesPointsOutOfTheMissingQuarter)
{
    struct Case
    {
        int Shape;
        Vector2 Position;
        float Margin;
        Vector2 Expected;
    };
    // The last case fixes the order: (2000, 2000) is limited to (1100, 700) first, from where 280
    // up beats 520 left. Measured from the raw point, the move left would be the shorter one.
    const Case cases[] = {
        {1, {0, 1000}, 0, {60, 420}},
        {2, {300, 150}, 0, {300, 220}},
        {3, {100, 300}, 10, {230, 300}},
        {9, {100, 200}, 0, {100, 420}},
        {9, {560, 400}, 0, {560, 420}},
        {9, {570, 150}, 0, {580, 150}},
        {9, {100, 200}, 10, {100, 430}},
        {9, {700, 200}, 0, {700, 200}},
        {10, {1000, 150}, 0, {1000, 420}},
        {10, {600, 150}, 0, {580, 150}},
        {11, {100, 600}, 0, {100, 420}},
        {11, {570, 690}, 0, {580, 690}},
        {12, {1000, 690}, 0, {1000, 420}},
        {12, {590, 600}, 0, {580, 600}},
        {12, {2000, 2000}, 0, {1100, 420}},
    };
    for (const Case& c : cases)
    {
        const RoomGrid grid = GridOfShape(c.Shape);
        EXPECT_EQ(grid.ClampPosition(c.Position, c.Margin, c.Margin, c.Margin, c.Margin), c.Expected)
            << "shape " << c.Shape << " at " << c.Position.X << ", " << c.Position.Y;
        // A position is inside exactly when clamping with the same margin leaves it alone, so both
        // methods must agree on the bounds and the gap.
        EXPECT_EQ(grid.IsPositionInRoom(c.Position, c.Margin), c.Expected == c.Position)
            << "shape " << c.Shape << " at " << c.Position.X << ", " << c.Position.Y;
    }
    const RoomGrid one = GridOfShape(1);
    EXPECT_TRUE(one.IsPositionInRoom(Vector2(60, 140), 0)) << "the bounds are inside";
    EXPECT_FALSE(one.IsPositionInRoom(Vector2(59, 140), 0));
    EXPECT_FALSE(one.IsPositionInRoom(Vector2(65, 150), 10));
}

// The overshoot past one side continues from the opposite side: X = 600 is 20 beyond 580 and lands
// on 60 + 20 = 80. With margin 10 it is 30 beyond 570 and lands on 70 + 30 = 100.
TEST(RoomGridGeometryTest, WrappingCarriesAPointAcrossTheRoom)
{
    struct Case
    {
        int Shape;
        Vector2 Position;
        float Margin;
        Vector2 Expected;
    };
    // One call corrects one axis, so a result can still lie outside: (590, 430) becomes (590,
    // 150), with X past 580. In shape 9 the result (80, 200) even falls into the missing quarter.
    const Case cases[] = {
        {1, {300, 300}, 0, {300, 300}},
        {1, {600, 300}, 0, {80, 300}},
        {1, {600, 300}, 10, {100, 300}},
        {1, {40, 300}, 0, {560, 300}},
        {1, {300, 100}, 0, {300, 380}},
        // At a corner the axis with the smaller correction wraps; a tie wraps vertically.
        {1, {590, 430}, 0, {590, 150}},
        {1, {590, 460}, 0, {70, 460}},
        // L rooms carry over the whole block's span.
        {9, {1120, 200}, 0, {80, 200}},
    };
    for (const Case& c : cases)
    {
        const RoomGrid grid = GridOfShape(c.Shape);
        EXPECT_EQ(grid.WrapPosition(c.Position, c.Margin, c.Margin, c.Margin, c.Margin), c.Expected)
            << "shape " << c.Shape << " at " << c.Position.X << ", " << c.Position.Y;
    }
}

// Each rectangle loses its own last column and row. In shape 9 this leaves out row 7 as well as
// row 14, because the upper part ends at row 6 and the lower one starts at row 8.
TEST(RoomGridGeometryTest, RandomTilesNeverPickTheLastColumnOrRow)
{
    struct Case
    {
        int Shape;
        // Drawable tiles: one or two rectangles, last column and row excluded.
        int Rects[2][4];
    };
    const Case cases[] = {
        {1, {{1, 1, 12, 6}, {1, 1, 12, 6}}},    {2, {{1, 3, 12, 4}, {1, 3, 12, 4}}},
        {5, {{5, 1, 8, 13}, {5, 1, 8, 13}}},    {8, {{1, 1, 25, 13}, {1, 1, 25, 13}}},
        {9, {{14, 1, 25, 6}, {1, 8, 25, 13}}},  {11, {{1, 1, 25, 6}, {14, 8, 25, 13}}},
    };
    for (const Case& c : cases)
    {
        const RoomGrid grid = GridOfShape(c.Shape);
        std::set<int> expected;
        for (const auto& rect : c.Rects)
        {
            for (int row = rect[1]; row <= rect[3]; ++row)
                for (int column = rect[0]; column <= rect[2]; ++column)
                    expected.insert(column + row * grid.GetWidth());
        }
        std::set<int> seen;
        // The sets are equal only if no allowed cell is left out. Shape 8 has the most, 25 x 13 =
        // 325, so 20000 seeds give about 61 draws per cell. Multiplying by an odd number modulo
        // 2^32 keeps the seeds distinct while spreading them out.
        for (uint32_t seed = 1; seed <= 20000; ++seed)
        {
            const int index = grid.GetRandomTileIndex(seed * 2654435761u);
            EXPECT_TRUE(expected.count(index) == 1) << "shape " << c.Shape << " drew cell " << index;
            seen.insert(index);
        }
        EXPECT_EQ(seen, expected) << "shape " << c.Shape;
        EXPECT_EQ(grid.GetRandomTileIndex(99), grid.GetRandomTileIndex(99)) << "the seed decides";
    }
}

// The draw takes no seed, so the test checks a property instead of exact positions, using the same
// margin for drawing and checking.
TEST(RoomGridGeometryTest, RandomPositionsStayInsideTheArea)
{
    for (int shape : {1, 3, 9, 10, 11, 12})
    {
        const RoomGrid grid = GridOfShape(shape);
        for (int draw = 0; draw < 500; ++draw)
        {
            const Vector2 position = grid.GetRandomPosition(10.0f);
            EXPECT_TRUE(grid.IsPositionInRoom(position, 10.0f)) << shape << ": " << position.X << ", " << position.Y;
        }
    }
}

// A refused SetShape must leave the grid as it was: after five refusals it is still shape 1 with
// 135 cells, as newly constructed.
TEST(RoomGridGeometryTest, ShapesAndSizesOutOfRangeAreRefused)
{
    RoomGrid grid;
    for (int shape : {0, 13, -1, 1000})
        EXPECT_FALSE(grid.SetShape(shape, 15, 9)) << shape;
    EXPECT_FALSE(grid.SetShape(8, 29, 16));
    EXPECT_EQ(grid.GetShape(), 1);
    EXPECT_EQ(grid.GetSize(), 15 * 9);
    // 448 = 28 x 16 is the first index past the largest grid; such indices and negative ones
    // answer Wall.
    for (int index : {448, 449, 100000, -1})
        EXPECT_EQ(grid.GetGridCollision(index), GridCollisionClass::Wall) << index;
}

} // namespace
