/*
 * Checks where the player stands, and what is reset, when it comes into a room or onto a new
 * floor. The room tests name the door slot being left and let the game change rooms, or set the
 * entry door and call the player's room-load hook directly; the floor tests call the new-stage
 * hook. The starting state decides much of the outcome: a room change leaves the player where it
 * was until that state is done, while a new floor places it even before.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "PlayWorld.h"
#include "level/LevelGenerator.h"
#include "room/RoomLayout.h"
#include "save/GameState.h"

namespace {

using ZIRK::Math::Vector2;

// Room indices run 13 to a row: the rooms placed at X 6 and 7 with Y 3 get 6 + 3 * 13 = 45 and 7 +
// 3 * 13 = 46.
constexpr int kLeftRoom = 45;
constexpr int kRightRoom = 46;

// Two one-screen rooms side by side on the floor, each with a door on its left and right.
class PlayerRoomEntryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (RoomLayout* layout : {&m_left, &m_right})
        {
            layout->Type = 1;
            layout->Shape = 1;
            // One bit per door slot: slot 0 is the left door and slot 2 the right one, so the mask
            // is 5.
            layout->Doors = (1u << 0) | (1u << 2);
        }
        Level& level = m_world.GetLevel();
        for (int x : {6, 7})
        {
            LevelGenerator::Room room;
            room.X = x;
            room.Y = 3;
            ASSERT_TRUE(level.PlaceRoom(room, x == 6 ? &m_left : &m_right, 7u + static_cast<uint32_t>(x)));
        }
        // The left room is made current by hand, without a room change, so it does not count as
        // visited until the player walks back into it.
        level.SetCurrentRoomIndex(kLeftRoom);
        m_world.GetRoom().SetDescriptor(&level.GetRoomByIdx(kLeftRoom));
    }

    // Leaves the current room through the door of the slot into the room of that index.
    void WalkThrough(int slot, int room)
    {
        // Moving on purpose, so that a test expecting a zero velocity afterwards can fail.
        m_world.Player.Velocity = Vector2(4.0f, 1.5f);
        // Must be set before the room change, which takes the entry side from it: leaving by slot
        // 2 on the right means arriving at slot 0 on the left.
        m_world.GetLevel().SetLeaveDoor(slot);
        m_world.GetGame().ChangeRoom(room);
        ASSERT_EQ(m_world.GetLevel().GetCurrentRoomIndex(), room);
    }

    PlayWorld m_world;
    RoomLayout m_left;
    RoomLayout m_right;
};

// The side door cells lie at x = 40 and x = 40 + 14 * 40 = 600, both at y = 120 + 4 * 40 = 280.
// One cell inwards gives x = 80 and x = 560. The last walk returns to the right room, so the
// counter stays at 2.
TEST_F(PlayerRoomEntryTest, ThePlayerStandsStillJustInsideTheDoorOppositeTheOneItLeftBy)
{
    Entity_Player& player = m_world.Player;
    player.GiveStartingItems();
    struct Case
    {
        int LeaveSlot, Room;
        Vector2 Arrival;
        int RoomCounter;
    };
    // 15 by 9 cells of 40 from (40, 120): the side doors sit in row 4, columns 0 and 14.
    const Case cases[] = {
        {2, kRightRoom, {80.0f, 280.0f}, 1},
        {0, kLeftRoom, {560.0f, 280.0f}, 2},
        {2, kRightRoom, {80.0f, 280.0f}, 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "into room " << c.Room << " from slot " << c.LeaveSlot);
        // Gives the trail a point before each walk; otherwise a count of 0 would prove nothing.
        player.RoomTrail.AddPoint({Vector2(1, 1), Vector2(), 0, 0, -1, 0});
        WalkThrough(c.LeaveSlot, c.Room);
        EXPECT_EQ(player.Position, c.Arrival);
        EXPECT_EQ(player.Velocity, Vector2());
        EXPECT_EQ(player.RoomCounter, c.RoomCounter) << "first visits are counted";
        EXPECT_EQ(player.RoomTrail.GetCount(), 0) << "the room's path starts over";
    }
}

TEST_F(PlayerRoomEntryTest, BeforeItsStartingStateThePlayerKeepsItsPlace)
{
    Entity_Player& player = m_world.Player;
    // Guards the premise: a world that handed out the starting state by itself would turn this
    // into an ordinary arrival.
    ASSERT_FALSE(player.StartingStateDone);
    player.Position = Vector2(200.0f, 200.0f);
    WalkThrough(2, kRightRoom);
    EXPECT_EQ(player.Position, Vector2(200.0f, 200.0f));
    EXPECT_EQ(player.RoomCounter, 0);
}

// GiveStartingItems is not called here, so the placement has to come from the state in which
// ContinueRun leaves the player.
TEST_F(PlayerRoomEntryTest, AContinuedRunPlacesThePlayerAtTheEntryDoor)
{
    Entity_Player& player = m_world.Player;
    GameState saved;
    saved.StateFlagCount = 44;
    saved.RunSeeds.StartSeed = 555;
    saved.RunSeeds.Generator.SetSeed(555, 35);
    m_world.GetGame().ContinueRun(saved);
    // The checks below read the fixture's player, so the continued run must still be using that
    // same object.
    ASSERT_EQ(m_world.GetGame().GetPlayer(0), &player);
    player.Position = Vector2(200.0f, 200.0f);
    WalkThrough(2, kRightRoom);
    EXPECT_EQ(player.Position, Vector2(80.0f, 280.0f)) << "just inside the left door";
}

TEST_F(PlayerRoomEntryTest, WithoutEntryDoorOrDoorsThePlayerComesInByTheCellOfADrawnSlot)
{
    Entity_Player& player = m_world.Player;
    player.GiveStartingItems();
    WalkThrough(2, kRightRoom);
    for (int slot = 0; slot < 8; ++slot)
        ASSERT_EQ(m_world.GetRoom().GetDoor(slot), nullptr) << "the fixture's rooms are not connected";
    // No slot to come in by, so each room load below has to draw one.
    m_world.GetLevel().SetEnterDoor(-1);
    // One cell into the room from each slot's door cell, slots 0 to 7.
    const Vector2 arrivals[] = {{80, 280},  {320, 160}, {560, 280}, {320, 400},
                                {80, 560},  {240, 200}, {560, 560}, {240, 440}};
    bool seen[8] = {};
    // If all eight slots are equally likely, one given slot is missed by 200 draws with a chance
    // of (7/8)^200, about 2 in a million million.
    for (int draw = 0; draw < 200; ++draw)
    {
        player.TriggerRoomLoad();
        const Vector2* found = std::find(std::begin(arrivals), std::end(arrivals), player.Position);
        ASSERT_NE(found, std::end(arrivals)) << player.Position.X << ", " << player.Position.Y;
        // The arrivals are listed in slot order and are all different, so the offset of the match
        // is the slot drawn.
        seen[found - arrivals] = true;
    }
    EXPECT_EQ(std::count(std::begin(seen), std::end(seen), true), 8) << "every slot can be drawn";
}

TEST_F(PlayerRoomEntryTest, ANewFloorPutsTheMainPlayerAtTheStageStart)
{
    Entity_Player& player = m_world.Player;
    player.Velocity = Vector2(2.0f, 0.0f);
    player.AddGoldenKey();
    // The same key serves both halves: this call moves the player but leaves the key, and the call
    // after the starting items takes it away.
    player.TriggerNewStage();
    EXPECT_EQ(player.Position, Vector2(320.0f, 380.0f)) << "the first stage starts low in the room";
    EXPECT_TRUE(player.HasGoldenKey()) << "no floor effects before the starting state";
    player.GiveStartingItems();
    player.TriggerNewStage();
    EXPECT_FALSE(player.HasGoldenKey()) << "the golden key lasts one floor";
}

TEST_F(PlayerRoomEntryTest, ANewFloorNeverStartsThePlayerOnAFilledCell)
{
    struct Case
    {
        const char* Name;
        GridEntityType Type;
        std::vector<int> Cells;
        Vector2 Start;
    };
    // 15 by 9 cells of 40 from (40, 120): the centre (320, 280) is cell 67; the cells above,
    // left, right and below it (52, 66, 68, 82) are equally near, taken in that order.
    const Case cases[] = {
        {"clear centre", GridEntityType::Null, {}, {320.0f, 280.0f}},
        {"rock", GridEntityType::Rock, {67}, {320.0f, 240.0f}},
        {"decoration", GridEntityType::Decoration, {67}, {320.0f, 240.0f}},
        {"rocks above too", GridEntityType::Rock, {67, 52}, {280.0f, 280.0f}},
    };
    Entity_Player& player = m_world.Player;
    // Away from the first stage, whose start is (320, 380) rather than the centre.
    m_world.GetLevel().SetStage(4, 0);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        Room& room = m_world.GetRoom();
        // Clears what the previous case spawned. The update that follows lets the removals take
        // effect before new entities go onto the same cells.
        for (int cell : {52, 66, 67, 68, 82})
            room.RemoveGridEntity(cell, 0, false);
        room.Update();
        // In the last case 67 and 52 are both filled, so the next cell in order, 66, is taken:
        // column 6, row 4, which is (280, 280).
        for (int cell : c.Cells)
            ASSERT_TRUE(room.SpawnGridEntity(cell, c.Type, 0, 1u, 0));
        player.TriggerNewStage();
        EXPECT_EQ(player.Position, c.Start);
    }
}

} // namespace
