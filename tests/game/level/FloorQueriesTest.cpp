/*
 * Checks the questions a finished floor answers: whether a challenge door opens, what a hidden
 * door becomes on its far side, and which cell a search for a room type or an uncleared room
 * returns. Tests seed a floor, lay rooms out by hand on the 13-wide map and connect them, where
 * doors matter, only once the rooms stand. A cell (x, y) has the index x + 13 * y; negative
 * indices name rooms off the map. The cases of a table share one level, so a loop that places
 * rooms seeds the floor again first.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

#include "FloorLayouts.h"
#include "level/Level.h"
#include "room/RoomConfig.h"

namespace {

// A hand-built floor of the given layouts at the given cells.
class FloorQueriesTest : public ::testing::Test
{
protected:
    FloorQueriesTest() { m_level->SeedFloor(1); }

    // Returns the record of the room placed with its top-left cell at (x, y).
    RoomDescriptor& Place(int32_t x, int32_t y, const RoomConfig::Room& layout)
    {
        LevelGenerator::Room room;
        room.ListIndex = m_level->GetRoomCount();
        room.X = x;
        room.Y = y;
        room.Shape = layout.Shape;
        room.DoorMask = static_cast<uint8_t>(layout.Doors);
        EXPECT_TRUE(m_level->PlaceRoom(room, &layout, 1));
        // The L shape does not cover its own top-left cell, so its record is looked up one cell to
        // the right. Placed at (2, 2), it is found at 2 + 26 + 1 = 29.
        return m_level->GetRoomByIdx(x + 13 * y + (layout.Shape == ROOM_SHAPE_L_NO_TOP_LEFT ? 1 : 0));
    }

    std::unique_ptr<Level> m_level = std::make_unique<Level>();
};

TEST_F(FloorQueriesTest, AChallengeDoorWeighsTheHearts)
{
    const RoomConfig::Room challenge = FloorLayout(ROOM_CHALLENGE);
    struct Case
    {
        const char* name;
        int32_t stage;
        bool placed, done;
        Level::ChallengeHearts hearts;
        bool opens;
    };
    // On stage 3 the second plus the third number must reach the fourth: {5, 3, 2, 6} gives 3 + 2
    // = 5 and stays shut, although 5 + 2 would have been enough. On stages 2 and 4 the first
    // number decides: 2 opens the door, 3 does not.
    const Case cases[] = {
        {"no room behind the door", 3, false, false, {0, 6, 0, 6}, false},
        {"a done challenge opens whatever the hearts", 3, true, true, {0, 0, 0, 12}, true},
        {"full health", 3, true, false, {6, 6, 0, 6}, true},
        {"soul hearts fill the gap", 3, true, false, {4, 4, 2, 6}, true},
        {"short of full", 3, true, false, {5, 3, 2, 6}, false},
        {"a boss challenge: two halves across all players", 2, true, false, {2, 2, 0, 2}, true},
        {"a boss challenge: three halves stay shut", 2, true, false, {3, 1, 0, 2}, false},
        {"a boss challenge ignores the first player's fullness", 4, true, false, {6, 6, 0, 6}, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_level->SetStage(c.stage, 0);
        m_level->SeedFloor(1);
        if (c.placed)
            Place(4, 4, challenge).SetChallengeDone(c.done);
        EXPECT_EQ(m_level->CanOpenChallengeRoom(4 + 13 * 4, c.hearts), c.opens);
    }
}

TEST_F(FloorQueriesTest, UncoveringAHiddenDoorOpensTheFarSideInItsSavedGrid)
{
    const RoomConfig::Room small = FloorLayout(ROOM_DEFAULT);
    const RoomConfig::Room secret = FloorLayout(ROOM_SECRET);
    const RoomConfig::Room big = FloorLayout(ROOM_DEFAULT, ROOM_SHAPE_BIG);
    struct Case
    {
        const char* name;
        GridEntityType before;
        uint32_t beforeVariant;
        GridEntityType after;
        uint32_t afterVariant;
    };
    // Variant 7 is the hidden door, 8 the open one and 1 the locked one. Uncovering must not
    // unlock a locked door or replace a rock that holds the cell.
    const Case cases[] = {
        {"an empty cell becomes an open door", GridEntityType::Null, 0, GridEntityType::Door, 8},
        {"a hidden door opens", GridEntityType::Door, 7, GridEntityType::Door, 8},
        {"a locked door stays locked", GridEntityType::Door, 1, GridEntityType::Door, 1},
        {"a rock stays", GridEntityType::Rock, 0, GridEntityType::Rock, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_level->SeedFloor(1);
        RoomDescriptor& left = Place(5, 3, small);
        RoomDescriptor& right = Place(6, 3, secret);
        m_level->ConnectRooms();
        // The secret room's left door sits on row 4 of its 15 by 9 grid.
        right.SavedGrid[60].Type = c.before;
        right.SavedGrid[60].Variant = c.beforeVariant;
        m_level->UncoverHiddenDoor(5 + 13 * 3, 2);
        EXPECT_EQ(right.SavedGrid[60].Type, c.after);
        EXPECT_EQ(right.SavedGrid[60].Variant, c.afterVariant);
        for (const GridEntity::Desc& cell : left.SavedGrid)
            EXPECT_EQ(cell.Type, GridEntityType::Null) << "the room blown from stays as it is";
    }

    // A large room's lower left door, on row 11 of its 28 by 16 grid.
    m_level->SeedFloor(1);
    // The small room touches the lower of the two cells on the large room's left side. The door
    // there lies one screen of 7 rows below row 4, hence row 11.
    Place(5, 4, small);
    RoomDescriptor& large = Place(6, 3, big);
    m_level->ConnectRooms();
    m_level->UncoverHiddenDoor(5 + 13 * 4, 2);
    EXPECT_EQ(large.SavedGrid[11 * 28].Type, GridEntityType::Door);
    EXPECT_EQ(large.SavedGrid[11 * 28].Variant, 8u);
}

TEST_F(FloorQueriesTest, ADoorOffTheMapUncoversNothing)
{
    const RoomConfig::Room small = FloorLayout(ROOM_DEFAULT);
    const RoomConfig::Room devil = FloorLayout(ROOM_DEVIL);
    Place(0, 0, small);
    // The devil room's record answers to index -1, the same value a door without a target holds.
    // With a layout it looks like a real room, so a lookup that took -1 for a cell would write
    // into its grid and be caught below.
    m_level->GetRoomByIdx(-1).Data = &devil;
    m_level->ConnectRooms();
    ASSERT_EQ(m_level->GetRoomByIdx(0).DoorTargetGridIndex[0], -1);
    // Left and up lead off the map, down into an empty cell; -1 and 8 are no slots.
    for (int32_t slot : {0, 1, 3, -1, 8})
        m_level->UncoverHiddenDoor(0, slot);
    for (const GridEntity::Desc& cell : m_level->GetRoomByIdx(-1).SavedGrid)
        EXPECT_EQ(cell.Type, GridEntityType::Null) << "the devil room is not the room off the map";
}

TEST_F(FloorQueriesTest, ARoomOfATypePrefersTheVisitedStateAskedFor)
{
    const RoomConfig::Room plain = FloorLayout(ROOM_DEFAULT);
    const RoomConfig::Room shop = FloorLayout(ROOM_SHOP);
    const RoomConfig::Room corner = FloorLayout(ROOM_DEFAULT, ROOM_SHAPE_L_NO_TOP_LEFT);
    Place(6, 6, plain).VisitedCount = 1;
    Place(7, 6, shop);
    Place(8, 6, shop).VisitedCount = 2;
    Place(9, 6, shop);
    Place(2, 2, corner);
    struct Case
    {
        const char* name;
        int32_t type;
        bool visited;
        std::set<int32_t> answers;
    };
    // Without a treasure room the answer falls back to the ordinary rooms, and the visited state
    // no longer matters: the unvisited 29 is accepted beside the visited 84.
    const Case cases[] = {
        {"error room", ROOM_ERROR, false, {-2}},
        {"black market", ROOM_BLACK_MARKET, true, {-6}},
        {"the visited shop", ROOM_SHOP, true, {86}},
        {"either unvisited shop", ROOM_SHOP, false, {85, 87}},
        {"no treasure room: an ordinary room, visited or not", ROOM_TREASURE, true, {84, 2 + 13 * 2 + 1}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::set<int32_t> seen;
        // Forty seeds gather the possible answers, and the sets must match exactly: a cell that
        // never comes up fails as much as a wrong one.
        for (uint32_t seed = 1; seed <= 40; ++seed)
        {
            RNG rng;
            rng.SetSeed(seed, 35);
            seen.insert(m_level->QueryRoomTypeIndex(c.type, c.visited, rng));
        }
        EXPECT_EQ(seen, c.answers);
    }

    // A level holding a single shop leaves the fallback nothing to pick.
    auto shopsOnly = std::make_unique<Level>();
    shopsOnly->SeedFloor(1);
    LevelGenerator::Room room;
    room.X = 6;
    room.Y = 6;
    ASSERT_TRUE(shopsOnly->PlaceRoom(room, &shop, 1));
    RNG rng;
    EXPECT_EQ(shopsOnly->QueryRoomTypeIndex(ROOM_TREASURE, false, rng), -1) << "neither the type nor ordinary rooms";
}

TEST_F(FloorQueriesTest, AnUnclearedRoomOrdinaryFirst)
{
    const RoomConfig::Room plain = FloorLayout(ROOM_DEFAULT);
    const RoomConfig::Room shop = FloorLayout(ROOM_SHOP);
    struct Case
    {
        const char* name;
        std::vector<bool> clear;
        int32_t stage;
        bool devilClear;
        int32_t expected;
    };
    // The rooms: an ordinary room at 84, a shop at 85, an ordinary room at 86.
    const Case cases[] = {
        {"the ordinary room after an uncleared shop", {true, false, false}, 3, false, 86},
        {"the shop when the ordinary rooms are clear", {true, false, true}, 3, false, 85},
        {"the first ordinary room", {false, false, false}, 3, false, 84},
        {"all clear with the devil room cleared: the next stage", {true, true, true}, 3, true, -2},
        {"all clear, the devil room not", {true, true, true}, 3, false, -1},
        {"all clear on the last stage", {true, true, true}, 11, true, -1},
    };
    // An uncleared ordinary room wins over an uncleared shop earlier in the list: with 84 clear
    // the answer is 86, not 85. Once all three are clear, the devil room decides between -1 and
    // -2, the index QueryRoomTypeIndex gives for the error room; stage 11 gives -1 even with the
    // devil room cleared.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_level->SetStage(c.stage, 0);
        m_level->SeedFloor(1);
        const RoomConfig::Room* layouts[3] = {&plain, &shop, &plain};
        for (int32_t i = 0; i < 3; ++i)
            Place(6 + i, 6, *layouts[i]).SetClear(c.clear[static_cast<size_t>(i)]);
        m_level->GetRoomByIdx(-1).SetClear(c.devilClear);
        EXPECT_EQ(m_level->GetNonCompleteRoomIndex(FloorGenerationInputs{}), c.expected);
    }
}

} // namespace
