/*
 * Plays a run up to the treasure room, walks the player into the pedestal by key press and checks
 * that the damage went up. Two helpers find the room among the level's slots and the pedestal
 * among the room's entities. The test then swaps the offered item for a known one, so the result
 * does not hang on the random draw. The damage to compare with has to be read after that swap and
 * before the walk.
 */
#include <gtest/gtest.h>

#include "app/Game.h"
#include "app/Manager.h"
#include "core/RoomType.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/PickupIds.h"
#include "entity/EntityList.h"
#include "level/Level.h"
#include "level/RoomDescriptor.h"
#include "pickups/Entity_Pickup.h"
#include "player/Entity_Player.h"
#include "room/Room.h"
#include "room/RoomConfig.h"

// Last: the X headers define names the game's headers use.
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include "InProcessGameTest.h"

namespace {

using ZIRK::Math::Vector2;

constexpr int kFrameBudget = 1200;
// The lantern of the bundled catalogue that adds 0.3 to the damage before its multipliers.
constexpr int32_t kDamageLantern = 12;

// Returns the first match in slot order, or -1 when there is none; slots without a room or without
// room data are passed over.
int32_t TreasureRoomIndex()
{
    Level& level = g_Game->GetLevel();
    for (int32_t slot = 0; slot < level.GetRoomCount(); ++slot)
    {
        const RoomDescriptor* room = level.GetRoomInSlot(slot);
        if (room != nullptr && room->Data != nullptr && room->Data->Type == ROOM_TREASURE)
            return room->SafeGridIndex;
    }
    return -1;
}

// A pedestal with SubType 0 counts as empty, so this returns null once the item is taken; the test
// keeps its first pointer for that reason.
Entity_Pickup* Pedestal(Room& room)
{
    for (Entity* entity : room.GetEntities()->GetUpdateList())
    {
        auto* pickup = dynamic_cast<Entity_Pickup*>(entity);
        if (pickup != nullptr && pickup->Exists() && pickup->Variant == PickupCollectible && pickup->SubType > 0)
            return pickup;
    }
    return nullptr;
}

// The first floor's treasure room entered and its pedestal walked into with the keyboard.
class TreasureRoomRunTest : public InProcessGameTest
{
};

TEST_F(TreasureRoomRunTest, ThePedestalWalkedIntoIsLiftedAndItsItemRaisesTheDamage)
{
    ASSERT_NO_FATAL_FAILURE(EnterTheRun());
    Entity_Player* player = g_Game->GetPlayer(0);
    const int32_t treasure = TreasureRoomIndex();
    ASSERT_GE(treasure, 0) << "the first floor has a treasure room";
    g_Game->ChangeRoom(treasure);
    Room* room = g_Game->GetRoom();
    ASSERT_NE(room, nullptr);
    ASSERT_EQ(room->GetType(), ROOM_TREASURE);
    Entity_Pickup* pedestal = Pedestal(*room);
    ASSERT_NE(pedestal, nullptr) << "the treasure room offers a collectible";
    // The test hook: the pedestal holds the lantern whatever the pool drew.
    pedestal->Morph(EntPickup, PickupCollectible, kDamageLantern, false);
    for (int settle = 0; settle < 40; ++settle)
        RunFrame();
    const float damage = player->Stats.Damage;
    ASSERT_EQ(player->GetCollectibleNum(kDamageLantern), 0);
    player->Position = pedestal->Position - Vector2(80.0f, 0.0f);
    player->Velocity = Vector2();

    SendKey(XK_d, true);
    bool lifted = false;
    int frame = 0;
    // Ends early only when the item was lifted at some point, is counted once and is no longer
    // held up; otherwise the budget ends it and the checks below tell which part failed.
    for (; frame < kFrameBudget && !(lifted && player->GetCollectibleNum(kDamageLantern) == 1 && !player->Look.IsHoldingItem());
         ++frame)
    {
        // Frames 9, 19, 29 and so on send the key again, as pressed until the lift is seen and as
        // released from then on.
        if (frame % 10 == 9)
            SendKey(XK_d, !lifted);
        RunFrame();
        lifted = lifted || player->Look.IsHoldingItem();
    }
    SendKey(XK_d, false);
    EXPECT_TRUE(lifted) << "the item is held above the head";
    ASSERT_EQ(player->GetCollectibleNum(kDamageLantern), 1) << "after " << frame << " frames";
    for (int settle = 0; settle < 4; ++settle)
        RunFrame();
    EXPECT_GT(player->Stats.Damage, damage) << "the lantern's damage counts";
    EXPECT_EQ(pedestal->SubType, 0) << "the pedestal stands empty";
}

} // namespace
