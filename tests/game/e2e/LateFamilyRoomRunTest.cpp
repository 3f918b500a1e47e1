#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "app/Game.h"
#include "level/Level.h"
#include "level/RoomDescriptor.h"
#include "room/Room.h"

#include "MonsterRoomFight.h"

namespace {

using namespace MonsterRoomFight;

// The later families' rooms of stages 5 to 12 carry these layout variants.
constexpr int32_t kLateRoomsFirst = 8800;
constexpr int32_t kLateRoomsLast = 8823;

// A room of the floor built from one of the later families' layouts; -1 when the floor has none.
int32_t LateFamilyRoomIndex()
{
    Level& level = g_Game->GetLevel();
    for (int32_t slot = 0; slot < level.GetRoomCount(); ++slot)
    {
        const RoomDescriptor* room = level.GetRoomInSlot(slot);
        if (room != nullptr && room->Data != nullptr && room->Data->Variant >= kLateRoomsFirst &&
            room->Data->Variant <= kLateRoomsLast && room->SafeGridIndex != level.GetStartingRoomIndex())
            return room->SafeGridIndex;
    }
    return -1;
}

class LateFamilyRoomRunTest : public MonsterRoomFightTest
{
};

// A generated floor of a later stage that places the later families: the player walks in,
// shoots them all dead, the doors open, and the window shows the room change.
TEST_F(LateFamilyRoomRunTest, TheLaterFamiliesOfAGeneratedFloorFallAndTheirRoomOpens)
{
    ASSERT_NO_FATAL_FAILURE(EnterTheRun());
    Level& level = g_Game->GetLevel();
    int32_t roomIndex = -1;
    for (int tries = 0; tries < 40 && roomIndex < 0; ++tries)
    {
        const int32_t stage = 5 + tries % 8;
        g_Game->GetSeeds().ForgetStageSeed(stage);
        level.SetStage(stage, 0);
        ASSERT_TRUE(level.Init());
        roomIndex = LateFamilyRoomIndex();
    }
    ASSERT_GE(roomIndex, 0) << "a later floor places one of the families' rooms";
    g_Game->ChangeRoom(roomIndex);
    Room* room = g_Game->GetRoom();
    ASSERT_NE(room, nullptr);
    for (int settle = 0; settle < 4; ++settle)
        RunFrame();
    std::set<int32_t> kinds;
    for (Entity* keeper : DoorKeepers(*room))
        kinds.insert(keeper->Type);
    ASSERT_FALSE(kinds.empty()) << "the room places its monsters";
    EXPECT_GE(*kinds.rbegin(), 222) << "a later family stands in the room";
    EXPECT_FALSE(DoorsOpen(*room)) << "the fight holds the doors shut";
    const std::vector<unsigned long> fighting = WindowPicture();
    ASSERT_FALSE(fighting.empty()) << "the window can be read";

    ASSERT_NO_FATAL_FAILURE(ShootTheRoomClear());
    const std::vector<unsigned long> cleared = WindowPicture();
    ASSERT_EQ(cleared.size(), fighting.size());
    EXPECT_NE(cleared, fighting) << "the window no longer shows the fight";
}

} // namespace
