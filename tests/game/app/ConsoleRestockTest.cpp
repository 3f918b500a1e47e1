#include <gtest/gtest.h>

#include "PlayWorld.h"
#include "app/ConsoleWindowHost.h"
#include "core/RoomType.h"
#include "player/Entity_Player.h"
#include "room/Room.h"

namespace {

// The console's restock is the room's full restock: outside a shop, the first player's use of
// the rerolling die.
TEST(ConsoleRestockTest, TheRestockCommandRestocksTheRoomInFull)
{
    PlayWorld world;
    world.GetRoom().Type = ROOM_DEFAULT;
    world.Player.Actives.ActiveUsedFlag = false;
    ConsoleWindowHost host;
    host.RestockShop();
    EXPECT_TRUE(world.Player.Actives.ActiveUsedFlag);
}

} // namespace
