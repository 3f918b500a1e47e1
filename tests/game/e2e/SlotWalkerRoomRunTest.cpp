#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/Game.h"
#include "level/Level.h"
#include "level/RoomDescriptor.h"
#include "room/Room.h"

#include "MonsterRoomFight.h"

namespace {

using namespace MonsterRoomFight;

// The turret walkers' rooms among poop heaps, in the murk hall and the veinwork, carry these layout variants.
constexpr int32_t kWalkerRoomsFirst = 9300;
constexpr int32_t kWalkerRoomsLast = 9313;

// A room of the floor built from one of the walkers' layouts; -1 when the floor has none.
int32_t WalkerRoomIndex()
{
    Level& level = g_Game->GetLevel();
    for (int32_t slot = 0; slot < level.GetRoomCount(); ++slot)
    {
        const RoomDescriptor* room = level.GetRoomInSlot(slot);
        if (room != nullptr && room->Data != nullptr && room->Data->Variant >= kWalkerRoomsFirst &&
            room->Data->Variant <= kWalkerRoomsLast && room->SafeGridIndex != level.GetStartingRoomIndex())
            return room->SafeGridIndex;
    }
    return -1;
}

class SlotWalkerRoomRunTest : public MonsterRoomFightTest
{
};

// A generated floor of the murk hall or the veinwork that places the walkers among poop heaps: the player walks
// in, shoots the walkers dead (the heaps hold no door), the doors open, and the window shows it.
TEST_F(SlotWalkerRoomRunTest, TheWalkersOfAGeneratedFloorFallAndTheirRoomOpens)
{
    ASSERT_NO_FATAL_FAILURE(EnterTheRun());
    Level& level = g_Game->GetLevel();
    int32_t roomIndex = -1;
    for (int tries = 0; tries < 40 && roomIndex < 0; ++tries)
    {
        // The eighth floor's second look draws from the murk hall's rooms, the twelfth's first
        // from the veinwork's.
        const int32_t stage = tries % 2 == 0 ? 8 : 12;
        g_Game->GetSeeds().ForgetStageSeed(stage);
        level.SetStage(stage, stage == 8 ? 1 : 0);
        ASSERT_TRUE(level.Init());
        roomIndex = WalkerRoomIndex();
    }
    ASSERT_GE(roomIndex, 0) << "the floor places one of the walkers' rooms";
    g_Game->ChangeRoom(roomIndex);
    Room* room = g_Game->GetRoom();
    ASSERT_NE(room, nullptr);
    for (int settle = 0; settle < 4; ++settle)
        RunFrame();
    std::set<int32_t> kinds;
    for (Entity* keeper : DoorKeepers(*room))
        kinds.insert(keeper->Type);
    ASSERT_FALSE(kinds.empty()) << "the room places its monsters";
    std::string standing;
    for (const int32_t kind : kinds)
        standing += " " + std::to_string(kind);
    EXPECT_TRUE(kinds.count(299) == 1) << "the walkers stand in the room; layout "
                                       << (g_Game->GetLevel().GetCurrentRoomDesc().Data != nullptr ? g_Game->GetLevel().GetCurrentRoomDesc().Data->Variant : -1)
                                       << ", door keepers:" << standing;
    EXPECT_FALSE(DoorsOpen(*room)) << "the fight holds the doors shut";
    const std::vector<unsigned long> fighting = WindowPicture();
    ASSERT_FALSE(fighting.empty()) << "the window can be read";

    ASSERT_NO_FATAL_FAILURE(ShootTheRoomClear());
    const std::vector<unsigned long> cleared = WindowPicture();
    ASSERT_EQ(cleared.size(), fighting.size());
    EXPECT_NE(cleared, fighting) << "the window no longer shows the fight";
}

} // namespace
