#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "app/Game.h"
#include "core/RoomType.h"
#include "level/Level.h"
#include "level/RoomDescriptor.h"
#include "room/Room.h"
#include "room/RoomConfig.h"
#include "roomgrid/RoomGrid.h"

#include "MonsterRoomFight.h"

namespace {

using namespace MonsterRoomFight;

// The axis movers, the axis laser shooters, the mirror walker, the sliding spike block, the
// horizontal chargers and the wall crawlers.
constexpr int32_t kOwnTypes[] = {21, 23, 31, 55, 237, 243, 39, 49, 53, 44, 224, 225, 240, 241, 242, 304};
constexpr int32_t kMirrorWalker = 53;
constexpr int32_t kWallCrawlers[] = {240, 241, 242, 304};
// The player stands this far left of the room's centre to shoot its mirror image.
constexpr float kMirrorHalfGap = 40.0f;
constexpr int kMirrorFrameBudget = 3000;
// The stages whose bundled rooms place them.
constexpr int32_t kFirstStage = 5;
constexpr int32_t kStages = 8;

bool IsOwnType(int32_t type)
{
    for (const int32_t own : kOwnTypes)
        if (type == own)
            return true;
    return false;
}

std::set<int32_t> OwnTypesPlaced(const RoomConfig::Room& layout)
{
    std::set<int32_t> kinds;
    for (const auto& spawn : layout.Spawns)
        for (const auto& entry : spawn.Entries)
            if (IsOwnType(entry.Type))
                kinds.insert(entry.Type);
    return kinds;
}

// A normal room of the floor whose layout places at least that many of the families' types;
// -1 when the floor has none.
int32_t OwnRoomIndex(size_t kinds)
{
    Level& level = g_Game->GetLevel();
    for (int32_t slot = 0; slot < level.GetRoomCount(); ++slot)
    {
        const RoomDescriptor* room = level.GetRoomInSlot(slot);
        if (room != nullptr && room->Data != nullptr && room->Data->Type == ROOM_DEFAULT &&
            !IsNarrow(room->Data->Shape) && room->SafeGridIndex != level.GetStartingRoomIndex() &&
            OwnTypesPlaced(*room->Data).size() >= kinds)
            return room->SafeGridIndex;
    }
    return -1;
}

std::set<int32_t> OwnTypesInRoom(Room& room)
{
    std::set<int32_t> kinds;
    for (Entity* entity : room.GetEntities()->GetUpdateList())
        if (entity->Exists() && !entity->IsDead() && IsOwnType(entity->Type))
            kinds.insert(entity->Type);
    return kinds;
}

bool IsWallCrawler(int32_t type)
{
    for (const int32_t crawler : kWallCrawlers)
        if (type == crawler)
            return true;
    return false;
}

Entity* LivingMirrorWalker(Room& room)
{
    for (Entity* keeper : DoorKeepers(room))
        if (keeper->Type == kMirrorWalker && !keeper->IsDead())
            return keeper;
    return nullptr;
}

class AxisAndWallRoomRunTest : public MonsterRoomFightTest
{
protected:
    // The wall crawlers cling to the nearest wall, which the test hook takes from them (their
    // wall index to none) so that the lanes hold them like any other target.
    static void LetTheCrawlersOffTheirWalls(Room& room)
    {
        for (Entity* keeper : DoorKeepers(room))
            if (auto* npc = dynamic_cast<Entity_NPC*>(keeper); npc != nullptr && IsWallCrawler(npc->Type))
                npc->I1 = 0;
    }

    // The mirror walker stands where the player's mirror image through the room's centre is, so
    // no lane holds it: the player stands left of the centre and fires at its image on the right.
    void ShootTheMirrorWalkers()
    {
        Entity_Player* player = g_Game->GetPlayer(0);
        ASSERT_NE(player, nullptr);
        Room* room = g_Game->GetRoom();
        ASSERT_NE(room, nullptr);
        const Vector2 stand = room->GetGrid().GetCenterPos() - Vector2(kMirrorHalfGap, 0.0f);
        int frame = 0;
        for (Entity* walker = LivingMirrorWalker(*room); walker != nullptr && frame < kMirrorFrameBudget;
             walker = LivingMirrorWalker(*room), ++frame)
        {
            walker->HitPoints = std::min(walker->HitPoints, kHookHealth);
            player->Health.SetFullHearts();
            player->SetMinDamageCooldown(kShieldFrames);
            player->Position = stand;
            player->Velocity = Vector2();
            if (frame % 10 == 0)
                SendKey(XK_Right, true);
            RunFrame();
            ASSERT_EQ(g_Game->GetRoom(), room) << "the fight stays in the room";
            ASSERT_FALSE(player->IsDead()) << "frame " << frame;
        }
        SendKey(XK_Right, false);
        ASSERT_EQ(LivingMirrorWalker(*room), nullptr) << "the mirror walker still stands after " << frame << " frames";
    }
};

// A generated floor of a later stage places the axis and wall families: the player walks into
// their room, shoots them all dead, the doors open, and the window shows the room change.
TEST_F(AxisAndWallRoomRunTest, TheAxisAndWallFamiliesOfAGeneratedFloorFallAndTheirRoomOpens)
{
    ASSERT_NO_FATAL_FAILURE(EnterTheRun());
    Level& level = g_Game->GetLevel();
    int32_t roomIndex = -1;
    int32_t stage = 0;
    // A room of two kinds or more is sought first, any of theirs after.
    for (int tries = 0; tries < 48 && roomIndex < 0; ++tries)
    {
        stage = kFirstStage + tries % kStages;
        g_Game->GetSeeds().ForgetStageSeed(stage);
        level.SetStage(stage, 0);
        ASSERT_TRUE(level.Init());
        roomIndex = OwnRoomIndex(tries < 32 ? 2u : 1u);
    }
    ASSERT_GE(roomIndex, 0) << "a later floor places one of the families' rooms";
    g_Game->ChangeRoom(roomIndex);
    Room* room = g_Game->GetRoom();
    ASSERT_NE(room, nullptr);
    for (int settle = 0; settle < 4; ++settle)
        RunFrame();
    std::set<int32_t> fought;
    for (Entity* keeper : DoorKeepers(*room))
        if (IsOwnType(keeper->Type))
            fought.insert(keeper->Type);
    EXPECT_FALSE(fought.empty()) << "stage " << stage << ": the families keep the doors shut";
    EXPECT_FALSE(DoorsOpen(*room)) << "the fight holds the doors shut";
    const std::vector<unsigned long> fighting = WindowPicture();
    ASSERT_FALSE(fighting.empty()) << "the window can be read";

    LetTheCrawlersOffTheirWalls(*room);
    ASSERT_NO_FATAL_FAILURE(ShootTheMirrorWalkers());
    ASSERT_NO_FATAL_FAILURE(ShootTheRoomClear());
    // What still stands of the families (the invulnerable spike blocks) never kept the doors shut.
    for (const int32_t type : OwnTypesInRoom(*room))
        EXPECT_EQ(fought.count(type), 0u) << "type " << type << " still stands";
    const std::vector<unsigned long> cleared = WindowPicture();
    ASSERT_EQ(cleared.size(), fighting.size());
    EXPECT_NE(cleared, fighting) << "the window no longer shows the fight";
}

} // namespace
