/*
 * Checks when a room lays a ladder over a pit and when it takes it down again. The fixture sets up
 * a play world with an empty room and spawns one ladder entity, which the tests reuse.
 * TryPlaceLadder does both jobs: given a player position and a walking direction, it places the
 * ladder or removes one left too far behind. Three things have to agree afterwards: the room's
 * ladder index, the pit's flag and the entity's visibility.
 */
#include <gtest/gtest.h>

#include <vector>

#include "PlayWorld.h"
#include "core/RoomType.h"
#include "entity/Entity.h"
#include "grid/GridEntity.h"
#include "grid/GridEntity_Pit.h"
#include "room/Room.h"
#include "room/RoomConfig.h"

namespace {

using ZIRK::Math::Vector2;

struct Cell
{
    int Column;
    int Row;
};

// An empty room of 15 by 9 cells with pits laid by each case and a ladder entity to place.
class RoomLadderTest : public ::testing::Test
{
protected:
    RoomLadderTest()
    {
        m_layout.Type = ROOM_DEFAULT;
        m_layout.Shape = 1;
        m_world.Descriptor.Data = &m_layout;
        // EXPECT is used because gtest's ASSERT macros return from the function, which a
        // constructor does not allow.
        EXPECT_TRUE(GetRoom().Init(&m_layout, &m_world.Descriptor));
        m_ladder = m_world.GetGame().Spawn(1000, 8, Vector2(), Vector2(), nullptr, 0, 5);
    }

    Room& GetRoom() { return m_world.GetRoom(); }
    int Index(Cell cell) { return GetRoom().GetGridIndexAt(cell.Column, cell.Row); }
    Vector2 Centre(Cell cell) { return GetRoom().GetGridPosition(Index(cell)); }

    void LayPits(const std::vector<Cell>& pits)
    {
        // A failed ASSERT leaves only this helper; the calling test goes on.
        for (const Cell& pit : pits)
            ASSERT_TRUE(GetRoom().SpawnGridEntity(Index(pit), GridEntityType::Pit, 0, 1, 0));
    }

    // Null if the cell holds no pit, so callers must ask only for cells where one was laid.
    GridEntity_Pit* PitAt(Cell cell) { return dynamic_cast<GridEntity_Pit*>(GetRoom().GetGridEntity(Index(cell))); }

    PlayWorld m_world;
    RoomConfig::Room m_layout;
    Entity* m_ladder = nullptr;
};

// The ladder needs solid ground on both sides across the way it is walked over, and a player
// standing off the pits; a diagonal never places it.
TEST_F(RoomLadderTest, ALadderSpansASinglePitAcrossTheWayOfWalking)
{
    struct Case
    {
        const char* Label;
        std::vector<Cell> Pits;
        Cell From;
        Vector2 Direction;
        // A column of -1 means that no ladder is expected.
        Cell Ladder;
        float Rotation;
    };
    // Walking right over {5, 4} alone finds ground at columns 4 and 6, so the ladder is laid,
    // turned by 90. With {6, 4} also a pit the far side is missing, yet walking down still works,
    // since rows 3 and 5 are ground. The direction {0, 2} shows that its length need not be 1.
    const Case cases[] = {
        {"one pit walked right", {{5, 4}}, {4, 4}, {1.0f, 0.0f}, {5, 4}, 90.0f},
        {"one pit walked down", {{5, 4}}, {5, 3}, {0.0f, 2.0f}, {5, 4}, 0.0f},
        {"a wide pit walked right", {{5, 4}, {6, 4}}, {4, 4}, {1.0f, 0.0f}, {-1, -1}, 0.0f},
        {"the wide pit walked down", {{5, 4}, {6, 4}}, {5, 3}, {0.0f, 1.0f}, {5, 4}, 0.0f},
        {"a tall pit walked down", {{5, 4}, {5, 5}}, {5, 3}, {0.0f, 1.0f}, {-1, -1}, 0.0f},
        {"diagonal", {{5, 4}}, {4, 3}, {1.0f, 1.0f}, {-1, -1}, 0.0f},
        {"standing on a pit", {{4, 4}, {5, 4}}, {4, 4}, {1.0f, 0.0f}, {-1, -1}, 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Label);
        // The room is set up again so that pits and a ladder from the previous case do not count.
        ASSERT_TRUE(GetRoom().Init(&m_layout, &m_world.Descriptor));
        LayPits(c.Pits);
        // The entity outlives the cases, so its visibility has to be reset by hand.
        m_ladder->Visible = false;
        GetRoom().TryPlaceLadder(Centre(c.From), c.Direction, m_ladder);
        // Handled first, because the checks below need a real cell to look up.
        if (c.Ladder.Column < 0)
        {
            EXPECT_EQ(GetRoom().GetLadderGridIndex(), -1);
            EXPECT_FALSE(m_ladder->Visible);
            continue;
        }
        EXPECT_EQ(GetRoom().GetLadderGridIndex(), Index(c.Ladder));
        EXPECT_TRUE(PitAt(c.Ladder)->HasLadder);
        EXPECT_TRUE(m_ladder->Visible);
        EXPECT_EQ(m_ladder->Position, Centre(c.Ladder));
        EXPECT_EQ(m_ladder->GetSprite().GetRotation(), c.Rotation);
    }
}

// Walking off 57 units leaves the ladder; more takes it down.
TEST_F(RoomLadderTest, TheLadderComesDownBeyondFiftySevenUnits)
{
    LayPits({{5, 4}});
    GetRoom().TryPlaceLadder(Centre({4, 4}), Vector2(1.0f, 0.0f), m_ladder);
    ASSERT_EQ(GetRoom().GetLadderGridIndex(), Index({5, 4}));
    // The distance is measured from the ladder's centre. The zero direction asks for no new
    // ladder, so only the removal is tested: exactly 57 still keeps it.
    GetRoom().TryPlaceLadder(Centre({5, 4}) + Vector2(0.0f, -57.0f), Vector2(), m_ladder);
    EXPECT_EQ(GetRoom().GetLadderGridIndex(), Index({5, 4}));
    EXPECT_TRUE(PitAt({5, 4})->HasLadder);
    // Half a unit more crosses the limit, and index, pit flag and visibility must all be reset
    // together.
    GetRoom().TryPlaceLadder(Centre({5, 4}) + Vector2(0.0f, -57.5f), Vector2(), m_ladder);
    EXPECT_EQ(GetRoom().GetLadderGridIndex(), -1);
    EXPECT_FALSE(PitAt({5, 4})->HasLadder);
    EXPECT_FALSE(m_ladder->Visible);
}

} // namespace
