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

// The layout variants of the rooms that place the burrowers, teleporting chasers, burrowing
// shooters, tethered walkers and pit lurkers, and of those that place the monster spawners, mark
// teleporters and creep spreaders.
struct RoomBlock
{
    int32_t First;
    int32_t Last;
    // One of these types stands in every room of the block.
    std::set<int32_t> Types;
};

const RoomBlock kDiggerRooms{9200, 9249, {56, 58, 59, 38, 259, 244, 255, 276, 289, 228, 251, 311}};
const RoomBlock kMarkRooms{9250, 9299, {306, 307, 309}};

// A room of the floor built from one of the block's layouts; -1 when the floor has none.
int32_t BlockRoomIndex(const RoomBlock& block)
{
    Level& level = g_Game->GetLevel();
    for (int32_t slot = 0; slot < level.GetRoomCount(); ++slot)
    {
        const RoomDescriptor* room = level.GetRoomInSlot(slot);
        if (room != nullptr && room->Data != nullptr && room->Data->Variant >= block.First &&
            room->Data->Variant <= block.Last && room->SafeGridIndex != level.GetStartingRoomIndex())
            return room->SafeGridIndex;
    }
    return -1;
}

class DiggerRoomRunTest : public MonsterRoomFightTest
{
protected:
    // Generates floors of stages 3 to 8 in their three stage types until one places a room of
    // the block, walks in, checks the block's monsters hold the doors, shoots the room clear and
    // compares the window.
    void FightABlockRoom(const RoomBlock& block)
    {
        ASSERT_NO_FATAL_FAILURE(EnterTheRun());
        Level& level = g_Game->GetLevel();
        int32_t roomIndex = -1;
        for (int tries = 0; tries < 72 && roomIndex < 0; ++tries)
        {
            const int32_t stage = 3 + tries % 6;
            g_Game->GetSeeds().ForgetStageSeed(stage);
            level.SetStage(stage, (tries / 6) % 3);
            ASSERT_TRUE(level.Init());
            roomIndex = BlockRoomIndex(block);
        }
        ASSERT_GE(roomIndex, 0) << "a floor places one of the block's rooms";
        g_Game->ChangeRoom(roomIndex);
        Room* room = g_Game->GetRoom();
        ASSERT_NE(room, nullptr);
        for (int settle = 0; settle < 4; ++settle)
            RunFrame();
        bool ownKind = false;
        for (Entity* keeper : DoorKeepers(*room))
            ownKind |= block.Types.count(keeper->Type) != 0;
        EXPECT_TRUE(ownKind) << "one of the block's monsters holds the doors, stage " << level.GetStage();
        EXPECT_FALSE(DoorsOpen(*room)) << "the fight holds the doors shut";
        const std::vector<unsigned long> fighting = WindowPicture();
        ASSERT_FALSE(fighting.empty()) << "the window can be read";

        ASSERT_NO_FATAL_FAILURE(ShootTheRoomClear());
        for (Entity* entity : room->GetEntities()->GetUpdateList())
            EXPECT_FALSE(entity->Exists() && block.Types.count(entity->Type) != 0 && entity->CanShutDoors())
                << "type " << entity->Type << " still stands";
        const std::vector<unsigned long> cleared = WindowPicture();
        ASSERT_EQ(cleared.size(), fighting.size());
        EXPECT_NE(cleared, fighting) << "the window no longer shows the fight";
    }
};

TEST_F(DiggerRoomRunTest, TheBurrowersChasersTetheredWalkersAndLurkersFallAndTheirRoomOpens)
{
    FightABlockRoom(kDiggerRooms);
}

TEST_F(DiggerRoomRunTest, TheSpawnersTheirMonstersTheMarkTeleportersAndCreepSpreadersFallAndTheirRoomOpens)
{
    FightABlockRoom(kMarkRooms);
}

} // namespace
