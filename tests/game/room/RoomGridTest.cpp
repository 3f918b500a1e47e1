/*
 * Checks how a room answers for its grid cells: which collision class counts, which spawns are
 * refused, where cells lie and where a free tile is found. The tests share a fixture whose room is
 * default-constructed and never initialised from a layout, which gives a grid 15 cells wide. Its
 * helper puts a grid entity with a chosen class into a cell, and the tests then query the room by
 * index or by position.
 */
#include <gtest/gtest.h>

#include "grid/GridEntity.h"
#include "grid/GridEntity_Door.h"
#include "grid/GridEntity_Poop.h"
#include "room/Room.h"

namespace {

using ZIRK::Math::Vector2;

class RoomGridTest : public ::testing::Test
{
protected:
    // Cells are numbered row by row: column 3, row 3 in a grid 15 wide is 3 + 3 * 15 = 48.
    int Index(int column, int row) const { return column + row * m_room.GetGridWidth(); }
    GridEntity* Place(int column, int row, GridEntityType type, GridCollisionClass collision)
    {
        // A blocked path value makes the spawn fail, so it is cleared first. The class is set
        // after the spawn, which replaces whatever class the type brought along.
        m_room.SetGridPath(Index(column, row), 0);
        EXPECT_TRUE(m_room.SpawnGridEntity(Index(column, row), type, 3, 42, 7));
        GridEntity* entity = m_room.GetGridEntity(Index(column, row));
        entity->SetCollisionClass(collision);
        return entity;
    }

    Room m_room;
};

TEST_F(RoomGridTest, AGridEntitysClassWinsOverTheGridPath)
{
    m_room.SetGridPath(Index(3, 3), 3000);
    EXPECT_EQ(m_room.GetGridCollision(Index(3, 3)), GridCollisionClass::Pit);
    EXPECT_FALSE(m_room.SpawnGridEntity(Index(3, 3), GridEntityType::Rock, 3, 42, 7)) << "a blocked cell";
    GridEntity* plain = Place(3, 3, GridEntityType::Wall, GridCollisionClass::Solid);
    // The path value is set again because Place cleared it. Now path and entity disagree, Pit
    // against Solid, and the entity has to win.
    m_room.SetGridPath(Index(3, 3), 3000);
    EXPECT_EQ(m_room.GetGridCollisionAtPos(Vector2(160, 240)), GridCollisionClass::Solid);
    EXPECT_EQ(m_room.GetGridEntityFromPos(Vector2(160, 240)), plain);
    EXPECT_EQ(plain->GetGridIndex(), Index(3, 3));
    EXPECT_EQ(plain->GetVariant(), 3u);
    EXPECT_EQ(plain->GetSaveState().SpawnSeed, 42u);
    EXPECT_EQ(plain->GetSaveState().VarData, 7);
    EXPECT_EQ(plain->GetSaveState().SpawnCount, 1);

    EXPECT_FALSE(m_room.SpawnGridEntity(Index(3, 3), GridEntityType::Null, 0, 1, 0));
    // 448 is 28 * 16, one past the last index of the largest grid RoomGrid accepts.
    EXPECT_FALSE(m_room.SpawnGridEntity(448, GridEntityType::Rock, 0, 1, 0));
    EXPECT_EQ(m_room.GetGridEntity(Index(3, 3)), plain) << "a refused kind leaves the cell as it was";
    EXPECT_EQ(m_room.GetGridEntity(-1), nullptr);
    EXPECT_FALSE(m_room.DestroyGrid(Index(4, 4), false)) << "an empty cell";
    EXPECT_FALSE(m_room.DestroyGrid(Index(3, 3), false)) << "a plain grid entity does not break";
}

TEST_F(RoomGridTest, CellsOfTheKindsWithTheirOwnClassHoldThatClass)
{
    auto* poop = dynamic_cast<GridEntity_Poop*>(Place(2, 2, GridEntityType::Poop, GridCollisionClass::Solid));
    ASSERT_NE(poop, nullptr);
    EXPECT_FALSE(poop->ReducedSpawnRate);
    poop->ReduceSpawnRate();
    EXPECT_TRUE(poop->ReducedSpawnRate);
    EXPECT_NE(dynamic_cast<GridEntity_Door*>(Place(0, 4, GridEntityType::Door, GridCollisionClass::Wall)), nullptr);
    EXPECT_EQ(dynamic_cast<GridEntity_Poop*>(Place(3, 3, GridEntityType::Rock, GridCollisionClass::Solid)), nullptr);
}

TEST_F(RoomGridTest, CellCentresAndTheWalkableArea)
{
    // Index 16 is column 1, row 1, and centres are 40 units apart. Index -1 is not clamped: it
    // gives the point one cell left of cell 0.
    EXPECT_EQ(m_room.GetGridPosition(16), Vector2(80, 160));
    EXPECT_EQ(m_room.GetGridPosition(-1), Vector2(0, 120));
    // The area reaches half a cell beyond the centres of the inner cells: 80 - 20 = 60 on the left
    // and 560 + 20 = 580 on the right.
    EXPECT_EQ(m_room.GetTopLeftPos(), Vector2(60, 140));
    EXPECT_EQ(m_room.GetBottomRightPos(), Vector2(580, 420));
    EXPECT_EQ(m_room.ClampPosition(Vector2(0, 1000), 0, 0, 0, 0), Vector2(60, 420));
    EXPECT_EQ(m_room.ClampPosition(Vector2(300, 300), 10, 10, 10, 10), Vector2(300, 300));
    // Margins of 10 shrink the area to 70..570 by 150..410, which pulls both coordinates in.
    EXPECT_EQ(m_room.ClampPosition(Vector2(575, 145), 10, 10, 10, 10), Vector2(570, 150));
    // The margins cross here: the left bound becomes 60 + 400 = 460 and the right one 580 - 400 =
    // 180.
    EXPECT_EQ(m_room.ClampPosition(Vector2(300, 300), 400, 0, 400, 0).X, 460.0f) << "the left margin wins";
}

TEST_F(RoomGridTest, FreeTilesAreFoundInIndexOrder)
{
    // This point lies in column 7, row 4, slightly off the centre at (320, 280), so a result equal
    // to it shows that no snapping took place.
    const Vector2 inRock(322, 283);
    EXPECT_EQ(m_room.FindFreeTilePosition(inRock, 40), inRock) << "a free cell keeps the position";
    Place(7, 4, GridEntityType::Rock, GridCollisionClass::Solid);
    Place(7, 3, GridEntityType::Rock, GridCollisionClass::Solid);
    m_room.SetGridPath(Index(6, 4), 1000);
    // Spikes with class None count as free. This cell has index 68 and its centre is about 38.1
    // units away; the cell below has index 82 and is about 37.1 away.
    Place(8, 4, GridEntityType::Spikes, GridCollisionClass::None);
    // Above and left are blocked. The spikes' cell to the right comes first in index order
    // and lies within the distance, so the search ends there, though the cell below is nearer.
    EXPECT_EQ(m_room.FindFreeTilePosition(inRock, 40), Vector2(360, 280));
    // A distance that nothing beats: the nearest cell.
    EXPECT_EQ(m_room.FindFreeTilePosition(inRock, 0), Vector2(320, 320));
}

} // namespace
