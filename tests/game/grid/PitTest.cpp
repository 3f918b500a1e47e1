/*
 * Checks how a pit picks its picture from the cells around it and who may cross it. The first test
 * calls ChooseFrame directly with neighbour bits built from small drawings. The room tests draw a
 * whole grid with Build, which spawns the pits, turns some into bridges and runs PostInit last,
 * and then read the frame from the variant and the passability from the room's collision and path
 * values.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EntityFloorWorld.h"
#include "grid/GridEntity_Pit.h"
#include "room/Room.h"

namespace {

using Kind = GridEntityType;
using P = GridEntity_Pit;
// A bridged pit as its state is saved with the room.
constexpr int32_t kPitBridge = 1;

// A 3x3 neighbourhood drawn as three rows, '#' a pit; the middle cell is the pit itself.
uint32_t Neighbours(const char* top, const char* middle, const char* bottom)
{
    // The middle character of the middle row isn't read, as it is the pit itself. A top row of #.#
    // sets UpLeft and UpRight but not Up.
    uint32_t bits = 0;
    const auto set = [&bits](char c, uint32_t bit) {
        if (c == '#')
            bits |= bit;
    };
    set(top[0], P::UpLeft);
    set(top[1], P::Up);
    set(top[2], P::UpRight);
    set(middle[0], P::Left);
    set(middle[2], P::Right);
    set(bottom[0], P::DownLeft);
    set(bottom[1], P::Down);
    set(bottom[2], P::DownRight);
    return bits;
}

TEST(PitFrameTest, NeighbourhoodsGiveTheirFrame)
{
    struct Case
    {
        const char* Rows[3];
        int Frame;
    };
    // A corner matters only if the pits on both sides next to it are there: four corners alone
    // still give frame 0, while up and left give 3 with the corner between them and 17 without it.
    // For a pit with neighbours on all four sides a single missing lower corner is ignored and
    // stays at 15, but both missing give 24.
    const Case cases[] = {
        {{"...", ".#.", "..."}, 0},   {{"#.#", ".#.", "#.#"}, 0},   {{"...", "##.", "..."}, 1},
        {{".#.", ".#.", "..."}, 2},   {{"##.", "##.", "..."}, 3},   {{".#.", "##.", "..."}, 17},
        {{"...", ".##", "..."}, 4},   {{"...", "###", "..."}, 5},   {{".##", ".##", "..."}, 6},
        {{".#.", ".##", "..."}, 18},  {{"###", "###", "..."}, 7},   {{".##", "###", "..."}, 28},
        {{"##.", "###", "..."}, 27},  {{".#.", "###", "..."}, 29},  {{"...", ".#.", ".#."}, 8},
        {{"...", "##.", "##."}, 9},   {{"...", "##.", ".#."}, 19},  {{".#.", ".#.", ".#."}, 10},
        {{"##.", "##.", "##."}, 11},  {{".#.", "##.", "##."}, 26},  {{"...", ".##", ".##"}, 12},
        {{"...", ".##", ".#."}, 20},  {{"...", "###", "###"}, 13},  {{"...", "###", "##."}, 30},
        {{"...", "###", ".##"}, 31},  {{"...", "###", ".#."}, 32},  {{".##", ".##", ".##"}, 14},
        {{".#.", ".##", ".##"}, 25},  {{"###", "###", "###"}, 15},  {{".##", "###", "###"}, 21},
        {{"##.", "###", "###"}, 22},  {{".#.", "###", "###"}, 23},  {{"###", "###", ".#."}, 24},
        {{"###", "###", "##."}, 15},  {{"###", "###", ".##"}, 15},
    };
    for (const Case& c : cases)
    {
        const uint32_t neighbours = Neighbours(c.Rows[0], c.Rows[1], c.Rows[2]);
        EXPECT_EQ(P::ChooseFrame(neighbours, false), c.Frame)
            << c.Rows[0] << "/" << c.Rows[1] << "/" << c.Rows[2];
    }
    EXPECT_EQ(P::ChooseFrame(Neighbours("#.#", ".#.", "#.#"), true), 16) << "the lone pit's other look";
    EXPECT_EQ(P::ChooseFrame(Neighbours("...", "##.", "..."), true), 1) << "only a lone pit has two looks";
}

class PitRoomTest : public ::testing::Test
{
protected:
    Room& TheRoom() { return m_world.GetFloor().GetRoom(); }
    static int Cell(int column, int row) { return column + row * 15; }
    P* PitAt(int column, int row) { return dynamic_cast<P*>(TheRoom().GetGridEntity(Cell(column, row))); }

    // '#' a pit, '=' a pit made a bridge; drawn from the grid's corner, so the grid's own
    // edge lies along the first row and column.
    void Build(const std::vector<std::string>& rows)
    {
        for (int row = 0; row < static_cast<int>(rows.size()); ++row)
        {
            for (int column = 0; column < static_cast<int>(rows[row].size()); ++column)
            {
                if (rows[row][column] == '.')
                    continue;
                // A failed ASSERT leaves Build but not the test that called it.
                ASSERT_TRUE(TheRoom().SpawnGridEntity(Cell(column, row), Kind::Pit, 0, 1, 0));
                if (rows[row][column] == '=')
                    PitAt(column, row)->MakeBridge();
            }
        }
        // PostInit runs in a second pass because a frame depends on the neighbours: run while
        // spawning, it would miss the pits to the right and below.
        for (int index = 0; index < Room::kMaxGridSize; ++index)
        {
            if (GridEntity* entity = TheRoom().GetGridEntity(index))
                entity->PostInit();
        }
    }

    EntityFloorWorld m_world;
};

TEST_F(PitRoomTest, FramesComeFromTheCellsAround)
{
    Build({
        "##...",
        "###..",
        "#=#..",
    });
    struct Expect
    {
        int Column;
        int Row;
        uint32_t Frame;
    };
    // Cells outside the grid count as no pit, so the corner cell 0,0 sees pits to its right, below
    // and diagonally between them, which is frame 12. A bridge still counts as a pit for its
    // neighbours: 1,1 gets 22 with the bridge below it and would get 27 if that were open floor.
    const Expect expected[] = {
        {0, 0, 12}, {1, 0, 9}, {0, 1, 14}, {1, 1, 22}, {2, 1, 9}, {0, 2, 6}, {1, 2, 7}, {2, 2, 3},
    };
    for (const Expect& e : expected)
        EXPECT_EQ(PitAt(e.Column, e.Row)->GetVariant(), e.Frame) << e.Column << "," << e.Row;
}

TEST_F(PitRoomTest, BridgesAndLaddersChangeWhoCrosses)
{
    Build({"....", ".#..", "...."});
    P* pit = PitAt(1, 1);
    const int cell = Cell(1, 1);
    EXPECT_EQ(TheRoom().GetGridCollision(cell), GridCollisionClass::Pit);
    EXPECT_EQ(TheRoom().GetGridPath(cell), 3000);

    // A ladder changes the collision class and leaves the path value at 3000, so it opens the cell
    // for the player while path finding goes on treating it as a pit.
    pit->SetLadder(true);
    EXPECT_EQ(TheRoom().GetGridCollision(cell), GridCollisionClass::WallExceptPlayer);
    EXPECT_EQ(TheRoom().GetGridPath(cell), 3000);
    pit->SetLadder(false);
    EXPECT_EQ(TheRoom().GetGridCollision(cell), GridCollisionClass::Pit);

    EXPECT_TRUE(TheRoom().TryMakeBridge(pit));
    EXPECT_EQ(pit->GetState(), kPitBridge);
    EXPECT_EQ(TheRoom().GetGridCollision(cell), GridCollisionClass::None);
    EXPECT_EQ(TheRoom().GetGridPath(cell), 0);
    pit->SetLadder(true);
    EXPECT_EQ(TheRoom().GetGridCollision(cell), GridCollisionClass::None) << "a ladder on a bridge changes nothing";

    GridEntity::Desc saved = pit->GetSaveState();
    TheRoom().SpawnGridEntity(Cell(3, 1), Kind::Pit, 0, 1, 0);
    P* restored = PitAt(3, 1);
    // The state is restored into another pit, freshly spawned at 3,1, and without the frame of the
    // first one. The collision and path values there must therefore follow from the restored
    // state.
    saved.Variant = 0;
    restored->Restore(saved);
    EXPECT_EQ(TheRoom().GetGridCollision(Cell(3, 1)), GridCollisionClass::None) << "a bridge stays a bridge";
    EXPECT_EQ(TheRoom().GetGridPath(Cell(3, 1)), 0);
}

TEST_F(PitRoomTest, APitBetweenPitsOnBothAxesTakesNoBridge)
{
    // The pit at 1,1 has one neighbour to its right and one below it, so it is refused. The one at
    // 2,1 has a neighbour on its left only and takes the bridge.
    Build({"....", ".##.", ".#..", "...."});
    EXPECT_FALSE(TheRoom().TryMakeBridge(PitAt(1, 1)));
    EXPECT_EQ(TheRoom().GetGridCollision(Cell(1, 1)), GridCollisionClass::Pit);
    EXPECT_TRUE(TheRoom().TryMakeBridge(PitAt(2, 1)));
}

TEST_F(PitRoomTest, AWaitingCounterRunsDown)
{
    // The last argument becomes the counter: it goes from 2 to 1 to 0, and the third update shows
    // that it stops there instead of turning negative.
    TheRoom().SpawnGridEntity(Cell(2, 2), Kind::Pit, 0, 1, 2);
    P* pit = PitAt(2, 2);
    pit->Update();
    EXPECT_EQ(pit->GetVarData(), 1);
    pit->Update();
    pit->Update();
    EXPECT_EQ(pit->GetVarData(), 0);
}

} // namespace
