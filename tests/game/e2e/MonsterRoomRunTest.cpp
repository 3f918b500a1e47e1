#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "app/Game.h"
#include "app/Manager.h"
#include "core/RoomType.h"
#include "entity/EntityList.h"
#include "entity/Entity_NPC.h"
#include "grid/GridEntity_Door.h"
#include "level/Level.h"
#include "level/RoomDescriptor.h"
#include "player/Entity_Player.h"
#include "room/Room.h"
#include "room/RoomConfig.h"
#include "room/RoomLayout.h"
#include "room/RoomShape.h"

// Last: the X headers define names the game's headers use.
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include "MonsterRoomFight.h"

namespace {

using ZIRK::Math::Vector2;
using namespace MonsterRoomFight;

// One monster of each of the first families, added to the room's own.
constexpr int32_t kFamilies[][2] = {
    {13, 0}, {10, 0}, {40, 0}, {30, 0}, {35, 0}, {202, 0}, {11, 0}, {32, 0}, {15, 0}, {26, 0}, {12, 0},
};
// A normal room of the floor with monsters, not narrow and other than the one the run starts in,
// by a cell it covers: an L-shaped room's own index names the corner it leaves out.
int32_t NormalRoomIndex()
{
    Level& level = g_Game->GetLevel();
    for (int32_t slot = 0; slot < level.GetRoomCount(); ++slot)
    {
        const RoomDescriptor* room = level.GetRoomInSlot(slot);
        if (room != nullptr && room->Data != nullptr && room->Data->Type == ROOM_DEFAULT && !IsNarrow(room->Data->Shape) &&
            room->SafeGridIndex != level.GetStartingRoomIndex() && PlacesMonsters(*room->Data))
            return room->SafeGridIndex;
    }
    return -1;
}

// A normal room of the first floor, with one monster of each first family added, shot clear.
class MonsterRoomRunTest : public MonsterRoomFightTest
{
};

TEST_F(MonsterRoomRunTest, EachFirstFamilyFallsToThePlayersTearsAndTheClearedRoomOpensItsDoors)
{
    ASSERT_NO_FATAL_FAILURE(EnterTheRun());
    const int32_t roomIndex = NormalRoomIndex();
    ASSERT_GE(roomIndex, 0) << "the first floor has a normal room besides the start";
    g_Game->ChangeRoom(roomIndex);
    Room* room = g_Game->GetRoom();
    ASSERT_NE(room, nullptr);
    ASSERT_EQ(room->GetType(), ROOM_DEFAULT);
    std::set<int32_t> kinds;
    for (const auto& family : kFamilies)
    {
        const Vector2 at = room->FindFreePickupSpawnPosition(room->GetCenterPos(), 40.0f, true);
        const uint32_t seed = 1000u + static_cast<uint32_t>(kinds.size());
        Entity* monster = g_Game->Spawn(family[0], family[1], at, Vector2(), nullptr, 0, seed);
        ASSERT_NE(monster, nullptr) << "type " << family[0];
        kinds.insert(family[0]);
    }
    for (int settle = 0; settle < 4; ++settle)
        RunFrame();
    ASSERT_FALSE(DoorKeepers(*room).empty());
    EXPECT_FALSE(DoorsOpen(*room)) << "the fight holds the doors shut";

    ASSERT_NO_FATAL_FAILURE(ShootTheRoomClear());
}

} // namespace
