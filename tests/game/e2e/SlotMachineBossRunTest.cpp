#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "app/Game.h"
#include "core/RoomType.h"
#include "entity/EntityList.h"
#include "entity/Entity_NPC.h"
#include "level/Level.h"
#include "player/Entity_Player.h"
#include "room/Room.h"
#include "room/RoomConfig.h"

#include "MonsterRoomFight.h"

namespace {

using namespace MonsterRoomFight;

// The last wave floor's keeper room, where the slot-machine boss waits.
constexpr int32_t kLastWaveSet = 25;
constexpr int32_t kKeeperRoom = 1000;
constexpr int32_t kSlotMachineBoss = 406;

Entity_NPC* SlotMachineBoss()
{
    for (Entity* entity : g_Game->GetRoom()->GetEntities()->GetUpdateList())
    {
        auto* npc = dynamic_cast<Entity_NPC*>(entity);
        if (npc != nullptr && npc->Exists() && npc->Type == kSlotMachineBoss)
            return npc;
    }
    return nullptr;
}

size_t CountType(int32_t type)
{
    size_t count = 0;
    for (Entity* entity : g_Game->GetRoom()->GetEntities()->GetUpdateList())
        count += entity->Exists() && entity->Type == type ? 1u : 0u;
    return count;
}

class SlotMachineBossRunTest : public MonsterRoomFightTest
{
};

// The bundled keeper room runs its boss: it drops in, sets a turret in each of the tall room's
// six door slots and fights; worn down by the player's tears it dies into its gilded body, the
// room counts its boss beaten and clears, and the window no longer shows the fight.
TEST_F(SlotMachineBossRunTest, TheKeeperRoomsBossFallsToTearsAndLeavesItsGildedBody)
{
    ASSERT_NO_FATAL_FAILURE(EnterTheRun());
    RoomConfig::Room* layout = g_Game->GetRoomConfig().GetRoomByStageTypeAndVariant(kLastWaveSet, ROOM_BOSS, kKeeperRoom);
    ASSERT_NE(layout, nullptr) << "the bundled keeper room";
    g_Game->GetLevel().EnterCustomRoom(layout);
    Entity_NPC* boss = nullptr;
    for (int frame = 0; frame < 300 && (boss == nullptr || boss->State == 0 || boss->State == 1); ++frame)
    {
        RunFrame();
        boss = SlotMachineBoss();
    }
    ASSERT_NE(boss, nullptr) << "the layout's boss came in with the room";
    for (int frame = 0; frame < 300 && boss->State == 2; ++frame)
        RunFrame();
    EXPECT_NE(boss->State, 2) << "it dropped in";
    EXPECT_EQ(CountType(294), 6u) << "a turret in every door slot of the tall room";
    const std::vector<unsigned long> fighting = WindowPicture();
    ASSERT_FALSE(fighting.empty()) << "the window can be read";

    Entity_Player* player = g_Game->GetPlayer(0);
    ASSERT_NE(player, nullptr);
    Room* room = g_Game->GetRoom();
    KeySym held = 0;
    int frame = 0;
    for (; frame < kFrameBudget && boss->State != 9001; ++frame)
    {
        KeySym fire = held != 0 ? held : XK_Right;
        if (boss->State < 9000)
        {
            // The test hook: the boss is worn down to its last hit point, and the player stands in
            // its row, on the side with room, kept out of harm's way.
            boss->HitPoints = std::min(boss->HitPoints, kHookHealth);
            const bool fromLeft = boss->Position.X - kShootingRange > room->GetTopLeftPos().X + 10.0f;
            fire = fromLeft ? XK_Right : XK_Left;
            player->Position = room->GetClampedPosition(boss->Position + Vector2(fromLeft ? -kShootingRange : kShootingRange, 0.0f), 10.0f);
            player->Velocity = Vector2();
        }
        player->Health.SetFullHearts();
        player->SetMinDamageCooldown(kShieldFrames);
        if (fire != held && held != 0)
            SendKey(held, false);
        if (fire != held || frame % 10 == 0)
            SendKey(fire, true);
        held = fire;
        RunFrame();
        room = g_Game->GetRoom();
        ASSERT_NE(room, nullptr);
    }
    if (held != 0)
        SendKey(held, false);
    ASSERT_EQ(boss->State, 9001) << "the gilded body after " << frame << " frames";
    EXPECT_TRUE(boss->Exists()) << "the body stays";
    EXPECT_TRUE(boss->IsInvincible());
    for (int settle = 0; settle < 120; ++settle)
        RunFrame();
    EXPECT_EQ(room->BossesRemaining, 0);
    EXPECT_FALSE(boss->CanShutDoors());
    EXPECT_TRUE(room->IsClear()) << "the room counts itself cleared once its boss is beaten";
    const std::vector<unsigned long> beaten = WindowPicture();
    ASSERT_EQ(beaten.size(), fighting.size());
    EXPECT_NE(beaten, fighting) << "the window no longer shows the fight";
}

} // namespace
