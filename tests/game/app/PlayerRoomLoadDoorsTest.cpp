/*
 * Checks how a trinket and an item act on the doors of a room being loaded. The fixture links
 * three rooms, and the middle one gets real door entities whose state can be read, kept shut by a
 * monster. The tests enter it through the game's room change, or repeat its room load in place
 * after altering the inventory or the secret room's visit count.
 */
#include <gtest/gtest.h>

#include "PlayWorld.h"
#include "grid/GridEntity_Door.h"
#include "level/LevelGenerator.h"
#include "room/RoomLayout.h"

namespace {

constexpr int kPlayerRoomLoadDoorsLeftRoom = 45;
constexpr int kMiddleRoom = 46;
constexpr int kSecretRoom = 47;

// Three rooms in a row: the player walks from the left one into the middle one, whose monster
// keeps its doors shut, with a secret room behind its right door.
class PlayerRoomLoadDoorsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const int types[] = {1, 1, 7};
        // Masks with one bit per slot: the left room opens to the right (4), the middle one to
        // both sides (5), the secret one to the left (1).
        const uint8_t doors[] = {1u << 2, (1u << 0) | (1u << 2), 1u << 0};
        RoomLayout* layouts[] = {&m_left, &m_middle, &m_secret};
        Level& level = m_world.GetLevel();
        for (int i = 0; i < 3; ++i)
        {
            layouts[i]->Type = types[i];
            layouts[i]->Shape = 1;
            layouts[i]->Doors = doors[i];
            LevelGenerator::Room room;
            room.X = 6 + i;
            room.Y = 3;
            room.DoorMask = doors[i];
            ASSERT_TRUE(level.PlaceRoom(room, layouts[i], 11u + static_cast<uint32_t>(i)));
        }
        // Each side door leads to the neighbour on that side.
        level.GetRoomByIdx(kPlayerRoomLoadDoorsLeftRoom).DoorTargetGridIndex[2] = kMiddleRoom;
        // The links are set in both directions, so the player can also be sent back to the left
        // room.
        level.GetRoomByIdx(kMiddleRoom).DoorTargetGridIndex[0] = kPlayerRoomLoadDoorsLeftRoom;
        level.GetRoomByIdx(kMiddleRoom).DoorTargetGridIndex[2] = kSecretRoom;
        level.GetRoomByIdx(kSecretRoom).DoorTargetGridIndex[0] = kMiddleRoom;
        RoomLayoutSpawn spawn;
        spawn.X = 6;
        spawn.Y = 3;
        spawn.AddEntry({11, 0, 0, 1.0f});
        m_middle.Spawns.push_back(spawn);
        // Has to agree with the number of spawns pushed above.
        m_middle.SpawnCount = 1;
        level.SetCurrentRoomIndex(kPlayerRoomLoadDoorsLeftRoom);
        m_world.GetRoom().SetDescriptor(&level.GetRoomByIdx(kPlayerRoomLoadDoorsLeftRoom));
        // The player's reactions to a room load wait for its starting state, so it is given before
        // the first walk.
        m_world.Player.GiveStartingItems();
    }

    void EnterMiddleRoom()
    {
        m_world.GetLevel().SetLeaveDoor(2);
        m_world.GetGame().ChangeRoom(kMiddleRoom);
        ASSERT_EQ(m_world.GetLevel().GetCurrentRoomIndex(), kMiddleRoom);
    }

    bool IsDoorOpen(int slot)
    {
        // A missing door counts as not open, which is why the trinket test first asserts that both
        // doors exist.
        const GridEntity_Door* door = m_world.GetRoom().GetDoor(slot);
        return door != nullptr && door->IsOpen();
    }

    PlayWorld m_world;
    RoomLayout m_left;
    RoomLayout m_middle;
    RoomLayout m_secret;
};

TEST_F(PlayerRoomLoadDoorsTest, TheKeyTrinketOpensTheDoorThePlayerCameInBy)
{
    // The pass without the trinket comes first, so it cannot find a door that the trinket opened
    // earlier.
    for (const bool key : {false, true})
    {
        SCOPED_TRACE(key ? "with the key trinket" : "without it");
        m_world.Player.Inventory.Trinkets[0] = key ? 124 : 0;
        EnterMiddleRoom();
        ASSERT_NE(m_world.GetRoom().GetDoor(0), nullptr);
        ASSERT_NE(m_world.GetRoom().GetDoor(2), nullptr);
        EXPECT_EQ(IsDoorOpen(0), key);
        EXPECT_FALSE(IsDoorOpen(2));
        // Back to the left room, so that the next pass enters the middle one anew.
        m_world.GetLevel().SetLeaveDoor(0);
        m_world.GetGame().ChangeRoom(kPlayerRoomLoadDoorsLeftRoom);
    }
}

TEST_F(PlayerRoomLoadDoorsTest, TheSecretSenseHumsWhileTheSecretRoomBehindAShutDoorIsUnvisited)
{
    Entity_Player& player = m_world.Player;
    EnterMiddleRoom();
    EXPECT_EQ(player.PendingSound, 0) << "without the item";

    // The item is added while the player is already inside; loading the room again is what makes
    // it react.
    player.Inventory.CollectibleNum[445] = 1;
    player.TriggerRoomLoad();
    EXPECT_EQ(player.PendingSound, 442);
    EXPECT_EQ(player.PendingSoundDelay, 30);

    // Cleared by hand, or the sound left from the previous load would still be there and hide that
    // none was asked for.
    player.PendingSound = 0;
    m_world.GetLevel().GetRoomByIdx(kSecretRoom).VisitedCount = 1;
    player.TriggerRoomLoad();
    EXPECT_EQ(player.PendingSound, 0) << "the secret room was found";
}

} // namespace
