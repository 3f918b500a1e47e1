/*
 * Walks the player through later floors until one has an ordinary room whose layout lists a
 * monster from a fixed set of types, then fights that room to the end. The helpers work in two
 * steps: a search of the level's room layouts picks the room before it is entered, and a count of
 * live entities confirms the monsters before and after the fight. Window pictures from both
 * moments must differ.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Game.h"
#include "console/Console.h"
#include "core/RoomType.h"
#include "entity/Entity_NPC.h"
#include "level/Level.h"
#include "level/RoomDescriptor.h"
#include "room/Room.h"
#include "room/RoomConfig.h"

#include "MonsterRoomFight.h"

namespace {

using namespace MonsterRoomFight;

// The shelled head shooters and drifters, the dodger, cougher and guarded shooter, the bleeding
// sprayer and the axis hopper.
constexpr int32_t kOwnTypes[] = {204, 247, 212, 286, 258, 288, 300, 290, 303};
// The later stages and their alternates, whose bundled rooms place them.
const char* const kStageWords[] = {"5", "5a", "5b", "6", "6a", "6b", "7", "7a", "7b", "8", "8a", "8b", "9", "10", "11", "12"};

bool IsOwnType(int32_t type)
{
    for (const int32_t own : kOwnTypes)
        if (type == own)
            return true;
    return false;
}

// Reads the layout's spawn entries, not live monsters, so one matching entry is enough; the test
// counts the real entities after entering.
bool PlacesOwnType(const RoomConfig::Room& layout)
{
    for (const auto& spawn : layout.Spawns)
        for (const auto& entry : spawn.Entries)
            if (IsOwnType(entry.Type))
                return true;
    return false;
}

// A normal room of the floor whose layout places one of the family's types.
int32_t OwnRoomIndex()
{
    Level& level = g_Game->GetLevel();
    for (int32_t slot = 0; slot < level.GetRoomCount(); ++slot)
    {
        // A slot may give null or a room without data, so both are checked before the layout is
        // read. The result is the room's SafeGridIndex, which ChangeRoom takes, not the slot
        // number.
        const RoomDescriptor* room = level.GetRoomInSlot(slot);
        if (room != nullptr && room->Data != nullptr && room->Data->Type == ROOM_DEFAULT &&
            !IsNarrow(room->Data->Shape) && room->SafeGridIndex != level.GetStartingRoomIndex() &&
            PlacesOwnType(*room->Data))
            return room->SafeGridIndex;
    }
    return -1;
}

size_t OwnMonstersInRoom(Room& room)
{
    size_t count = 0;
    for (Entity* entity : room.GetEntities()->GetUpdateList())
        count += entity->Exists() && IsOwnType(entity->Type) ? 1u : 0u;
    return count;
}

class ShooterRoomRunTest : public MonsterRoomFightTest
{
};

TEST_F(ShooterRoomRunTest, ALaterFloorPlacesTheShootersAndHoppersAndTheyFallToThePlayersTears)
{
    ASSERT_NO_FATAL_FAILURE(EnterTheRun());
    int32_t roomIndex = -1;
    std::string stage;
    // Stops at the first floor with a match: if "5" gives -1 and "5a" gives 40, room 40 is used
    // and "5b" is never tried.
    for (const char* word : kStageWords)
    {
        stage = word;
        g_Game->GetConsole().RunCommandText("stage " + stage);
        for (int frame = 0; frame < 30; ++frame)
            RunFrame();
        roomIndex = OwnRoomIndex();
        if (roomIndex >= 0)
            break;
    }
    ASSERT_GE(roomIndex, 0) << "a later floor holds a room of the shooters, drifters or hoppers";
    g_Game->ChangeRoom(roomIndex);
    Room* room = g_Game->GetRoom();
    ASSERT_NE(room, nullptr);
    for (int settle = 0; settle < 4; ++settle)
        RunFrame();
    EXPECT_GT(OwnMonstersInRoom(*room), 0u) << "stage " << stage;
    ASSERT_FALSE(DoorKeepers(*room).empty());
    EXPECT_FALSE(DoorsOpen(*room)) << "the fight holds the doors shut";
    const std::vector<unsigned long> fighting = WindowPicture();
    ASSERT_FALSE(fighting.empty()) << "the window can be read";

    ASSERT_NO_FATAL_FAILURE(ShootTheRoomClear());
    EXPECT_EQ(OwnMonstersInRoom(*room), 0u);
    const std::vector<unsigned long> cleared = WindowPicture();
    // Vectors of different sizes would already compare unequal, so equal sizes come first and the
    // difference below lies in the pixels.
    ASSERT_EQ(cleared.size(), fighting.size());
    EXPECT_NE(cleared, fighting) << "the window no longer shows the fight";
}

} // namespace
