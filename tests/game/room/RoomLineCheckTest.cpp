/*
 * Tests which cell a position falls in and how CheckLine walks a line in its sample-point mode.
 * Cells are blocked or marked by path values alone, with no grid entities spawned. The check takes
 * a sample every 10 units, so most expectations come from counting samples along the line.
 */
#include <gtest/gtest.h>

#include "Math/Vector2.h"
#include "room/Room.h"

namespace {

using ZIRK::Math::Vector2;

constexpr int kModeSamplePoint = 1;

Vector2 CellCentre(int column, int row)
{
    return Vector2(40.0f + 40.0f * column, 120.0f + 40.0f * row);
}

class RoomLineCheckTest : public ::testing::Test
{
protected:
    // Cells are numbered row by row, so column 2, row 1 of a 15-wide room is index 17.
    void SetCell(int column, int row, int gridPath) { m_room.SetGridPath(column + row * m_room.GetGridWidth(), gridPath); }
    bool Clear(const Vector2& from, const Vector2& to, int threshold = 0) const
    {
        return m_room.CheckLine(from, to, kModeSamplePoint, threshold, false, false);
    }

    Room m_room;
};

TEST_F(RoomLineCheckTest, CellsOfPositionsAndTheirCollisionClasses)
{
    // Column 0 begins at x 20, yet (-10 - 20) / 40 is -0.75 and truncates to 0. At -20 the result
    // is exactly -1, which is off the grid.
    EXPECT_EQ(m_room.GetGridIndex(Vector2(-10, 120)), 0);
    EXPECT_EQ(m_room.GetGridIndex(Vector2(-20, 120)), -1);
    EXPECT_EQ(m_room.GetGridIndex(Vector2(59.9f, 139.9f)), 0);
    EXPECT_EQ(m_room.GetGridIndex(Vector2(60, 140)), 1 + 15);
    EXPECT_EQ(m_room.GetGridIndex(CellCentre(14, 8)), 14 + 8 * 15);
    EXPECT_EQ(m_room.GetGridIndex(CellCentre(15, 8)), -1);
    // A coordinate far beyond an int's range must still answer -1.
    EXPECT_EQ(m_room.GetGridIndex(Vector2(1e30f, 200)), -1);

    // Path values map to collision: 3000 is a pit, 1500 solid, and 999 still free. Positions off
    // the grid count as wall.
    SetCell(2, 1, 3000);
    SetCell(3, 1, 1500);
    SetCell(4, 1, 999);
    EXPECT_EQ(m_room.GetGridCollisionAtPos(CellCentre(2, 1)), GridCollisionClass::Pit);
    EXPECT_EQ(m_room.GetGridCollisionAtPos(CellCentre(3, 1)), GridCollisionClass::Solid);
    EXPECT_EQ(m_room.GetGridCollisionAtPos(CellCentre(4, 1)), GridCollisionClass::None);
    EXPECT_EQ(m_room.GetGridCollisionAtPos(Vector2(-100, -100)), GridCollisionClass::Wall);
    EXPECT_FALSE(m_room.SetGridPath(448, 1));
    EXPECT_EQ(m_room.GetGridPath(448), 0);
}

TEST_F(RoomLineCheckTest, BlockedByAnySampleOutsideAFreeCell)
{
    const Vector2 start = CellCentre(1, 1);
    EXPECT_TRUE(Clear(start, CellCentre(5, 1)));
    EXPECT_TRUE(Clear(start, start)) << "a line of length 0";

    SetCell(3, 1, 1000);
    EXPECT_FALSE(Clear(start, CellCentre(5, 1)));
    EXPECT_TRUE(Clear(start, CellCentre(1, 5)));
    SetCell(1, 3, 3000);
    EXPECT_FALSE(Clear(start, CellCentre(1, 5)));
    EXPECT_FALSE(Clear(CellCentre(0, 0), Vector2(-40, 120))) << "leaves the grid";
}

TEST_F(RoomLineCheckTest, TheLastSampleMayLieBeyondTheEnd)
{
    // 15 units long: samples at 10 and 20, the second already in the next column.
    SetCell(2, 1, 1000);
    EXPECT_FALSE(Clear(CellCentre(1, 1), CellCentre(1, 1) + Vector2(15, 0)));
    // The only sample, at x 90, is still in column 1, which reaches up to x 100.
    EXPECT_TRUE(Clear(CellCentre(1, 1), CellCentre(1, 1) + Vector2(10, 0)));
}

TEST_F(RoomLineCheckTest, MoreThanEightMarkedSamplesBlock)
{
    for (int column = 0; column < 15; ++column)
        SetCell(column, 1, 500);
    const Vector2 start = CellCentre(1, 1);
    // The sample at 10 units stays in the start cell, which never counts.
    EXPECT_TRUE(Clear(start, start + Vector2(90, 0))) << "eight marked samples";
    // Samples at 20, 30 and so on up to 100 units make nine marks, one over the limit.
    EXPECT_FALSE(Clear(start, start + Vector2(100, 0))) << "nine marked samples";
    EXPECT_TRUE(Clear(start, start + Vector2(100, 0), 500)) << "not above the threshold";
}

} // namespace
