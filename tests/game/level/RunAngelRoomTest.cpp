/*
 * Asks for angel-room changes through the floor services and reads the results back from the level
 * and the game of a fresh PlayWorld.
 */
#include <gtest/gtest.h>

#include "PlayWorld.h"
#include "entity/FloorActionServices.h"
#include "entity/FloorChangeServices.h"
#include "level/Level.h"
#include "room/RoomTransition.h"

namespace {

TEST(RunAngelRoomTest, BlessingsAddUpOnTheFloor)
{
    PlayWorld world;
    FloorChanges().AddAngelRoomChance(0.15f);
    FloorChanges().AddAngelRoomChance(0.5f);
    // The chance is read after the changes are carried out; 0.15 and 0.5 give 0.65, so the second
    // call must not replace the first.
    world.GetGame().CarryOutFloorChanges();
    EXPECT_FLOAT_EQ(world.GetLevel().GetAngelRoomChance(), 0.65f);
}

TEST(RunAngelRoomTest, TheTeleportFillsTheAngelRoomBeforeGoingThere)
{
    // The bundled store holds angel layouts; the empty room -1 gets one on the way.
    PlayWorld world;
    const RoomDescriptor& angelRoom = world.GetLevel().GetRoomByIdx(-1);
    ASSERT_EQ(angelRoom.Data, nullptr);
    // A leave door of 2 makes the later -1 prove that the teleport reset it.
    world.GetLevel().SetLeaveDoor(2);
    FloorActions().TeleportToAngelRoom();
    ASSERT_NE(angelRoom.Data, nullptr);
    EXPECT_EQ(angelRoom.Data->Type, 15);
    EXPECT_EQ(world.GetLevel().GetLeaveDoor(), -1);
    const RoomTransition& transition = world.GetGame().GetRoomTransition();
    EXPECT_EQ(transition.TargetRoomIndex, -1);
    EXPECT_EQ(transition.Direction, -1);
    EXPECT_EQ(transition.Type, 3);
}

} // namespace
