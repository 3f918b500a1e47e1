#include "app/Game.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/MonsterIds.h"
#include "core/ids/PickupIds.h"
#include "entity/EntityList.h"
#include "level/RoomDescriptor.h"
#include "player/Entity_Player.h"
#include "room/Room.h"

// Last: it brings the X headers, whose macros clash with the game's names.
#include "InProcessGameTest.h"

namespace {

using ZIRK::Math::Vector2;

// Rendered frames; the logic steps on every second one.
constexpr int kFrameBudget = 600;
// The bundled gift box: one charge, two pedestals when used, used up.
constexpr int32_t kGiftBox = 490;

class ActiveItemRunTest : public InProcessGameTest
{
protected:
    size_t Pedestals(Room& room)
    {
        return room.GetEntities()->QueryType(EntPickup, PickupCollectible, -1, false, false).Count;
    }
};

TEST_F(ActiveItemRunTest, AnItemChargedByClearingTheRoomIsUsedWithItsKeyAndLeavesTwoPedestals)
{
    ASSERT_NE(g_Manager, nullptr);
    g_Manager->GetOptions().PauseOnFocusLost = 0;
    RunFrame();
    ASSERT_EQ(g_Manager->GetState(), ::Manager::STATE_GAME);
    Entity_Player* player = g_Game->GetPlayer(0);
    Room* room = g_Game->GetRoom();
    ASSERT_TRUE(player != nullptr && room != nullptr && room->GetDescriptor() != nullptr);
    player->AddCollectible(kGiftBox, 0, true);
    ASSERT_EQ(player->GetActiveItem(), kGiftBox);
    ASSERT_EQ(player->Actives.ActiveCharge, 0);

    // The room is made to fight again: one enemy, which dies, and the room is cleared. A fly:
    // a walker killed short of the overkill limit may come back as its body.
    room->SetRoomClear(false);
    room->GetDescriptor()->SetNoReward(false);
    Entity* enemy = g_Game->Spawn(NpcDriftFly, 0, room->GetCenterPos() + Vector2(80.0f, 0.0f), Vector2(), nullptr, 0,
                                  4321);
    ASSERT_NE(enemy, nullptr);
    RunFrame();
    enemy->Kill();
    int frame = 0;
    for (; frame < kFrameBudget && player->Actives.ActiveCharge == 0; ++frame)
        RunFrame();
    ASSERT_EQ(player->Actives.ActiveCharge, 1) << "charged by the clear after " << frame << " frames";
    EXPECT_TRUE(room->IsRoomClear());

    const size_t before = Pedestals(*room);
    SendKey(XK_space, true);
    for (frame = 0; frame < kFrameBudget && player->GetActiveItem() == kGiftBox; ++frame)
        RunFrame();
    SendKey(XK_space, false);
    RunFrame();
    EXPECT_EQ(player->GetActiveItem(), 0) << "used up after " << frame << " frames";
    EXPECT_EQ(Pedestals(*room), before + 2) << "two pedestals stand in the room";
}

} // namespace
