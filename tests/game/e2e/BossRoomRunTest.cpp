#include <gtest/gtest.h>

#include <algorithm>
#include <unistd.h>
#include <vector>

#include "app/Game.h"
#include "app/Manager.h"
#include "core/RoomType.h"
#include "entity/EntityList.h"
#include "entity/Entity_NPC.h"
#include "level/Level.h"
#include "level/RoomDescriptor.h"
#include "player/Entity_Player.h"
#include "room/Room.h"
#include "room/RoomConfig.h"

// Last: the X headers define names the game's headers use.
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include "InProcessGameTest.h"

namespace {

using ZIRK::Math::Vector2;

// Rendered frames; the logic steps on every second one. Generous: the boss appears, moves and
// may split before the last of it falls.
constexpr int kFrameBudget = 6000;
// What the test hook leaves a boss: one tear finishes it.
constexpr float kHookHealth = 1.0f;
// How far from the boss the player stands to shoot.
constexpr float kShootingRange = 110.0f;

std::vector<Entity_NPC*> LivingBosses()
{
    std::vector<Entity_NPC*> bosses;
    for (Entity* entity : g_Game->GetRoom()->GetEntities()->GetUpdateList())
    {
        auto* npc = dynamic_cast<Entity_NPC*>(entity);
        if (npc != nullptr && npc->IsBoss() && !npc->IsDead() && npc->Exists())
            bosses.push_back(npc);
    }
    return bosses;
}

// Whatever keeps the doors shut: the bosses first, then what they left behind (a boss may
// leave monsters as it dies, and the room clears only once those are gone too).
std::vector<Entity_NPC*> LivingFoes()
{
    std::vector<Entity_NPC*> foes = LivingBosses();
    for (Entity* entity : g_Game->GetRoom()->GetEntities()->GetUpdateList())
    {
        auto* npc = dynamic_cast<Entity_NPC*>(entity);
        if (npc != nullptr && !npc->IsBoss() && npc->CanShutDoors() && !npc->IsDead() && npc->Exists())
            foes.push_back(npc);
    }
    return foes;
}

int32_t BossRoomIndex()
{
    Level& level = g_Game->GetLevel();
    for (int32_t slot = 0; slot < level.GetRoomCount(); ++slot)
    {
        const RoomDescriptor* room = level.GetRoomInSlot(slot);
        if (room != nullptr && room->Data != nullptr && room->Data->Type == ROOM_BOSS)
            return room->SafeGridIndex;
    }
    return -1;
}

// The first floor's boss room entered, its boss beaten by the player's tears.
class BossRoomRunTest : public InProcessGameTest
{
};

TEST_F(BossRoomRunTest, TheFirstFloorsBossFallsToThePlayersTearsAndTheRoomTakesOver)
{
    ASSERT_NO_FATAL_FAILURE(EnterTheRun());
    Entity_Player* player = g_Game->GetPlayer(0);

    const int32_t bossRoom = BossRoomIndex();
    ASSERT_GE(bossRoom, 0) << "the first floor has a boss room";
    g_Game->ChangeRoom(bossRoom);
    Room* room = g_Game->GetRoom();
    ASSERT_NE(room, nullptr);
    ASSERT_EQ(room->GetType(), ROOM_BOSS);
    ASSERT_FALSE(LivingBosses().empty()) << "the layout's boss came in with the room";
    const int32_t bossType = LivingBosses().front()->Type;

    int frame = 0;
    KeySym held = 0;
    for (; frame < kFrameBudget && !(LivingFoes().empty() && room->BossesRemaining == 0); ++frame)
    {
        KeySym fire = held != 0 ? held : XK_Right;
        const std::vector<Entity_NPC*> foes = LivingFoes();
        if (!foes.empty())
        {
            const Entity_NPC* target = foes.front();
            // The test hook: the foes are worn down to their last hit point.
            for (Entity_NPC* each : foes)
                each->HitPoints = std::min(each->HitPoints, kHookHealth);
            // The player stands in the target's row, on the side with room, and fires at it.
            const bool fromLeft = target->Position.X - kShootingRange > room->GetTopLeftPos().X + 10.0f;
            fire = fromLeft ? XK_Right : XK_Left;
            const Vector2 spot = target->Position + Vector2(fromLeft ? -kShootingRange : kShootingRange, 0.0f);
            player->Position = room->GetClampedPosition(spot, 10.0f);
            player->Velocity = Vector2();
        }
        // Standing still in the line of fire, the player would die in a long fight and the
        // run would end with the boss standing: the hook keeps the hearts full.
        player->Health.SetFullHearts();
        if (fire != held && held != 0)
            SendKey(held, false);
        if (fire != held || frame % 10 == 0)
            SendKey(fire, true);
        held = fire;
        RunFrame();
        room = g_Game->GetRoom();
        ASSERT_NE(room, nullptr);
        ASSERT_EQ(room->GetType(), ROOM_BOSS) << "the fight stays in the boss room";
    }
    if (held != 0)
        SendKey(held, false);
    EXPECT_TRUE(LivingBosses().empty()) << "boss of type " << bossType << " still standing after " << frame
                                        << " frames";
    for (const Entity_NPC* foe : LivingFoes())
        ADD_FAILURE() << "in the room of boss type " << bossType << ", type " << foe->Type << "." << foe->Variant
                      << " still standing at " << foe->Position.X << "," << foe->Position.Y << " in state "
                      << foe->State;
    EXPECT_EQ(room->BossesRemaining, 0);
    for (int settle = 0; settle < 120; ++settle)
        RunFrame();
    EXPECT_EQ(room->GetAliveBossesCount(), 0);
    EXPECT_TRUE(room->IsClear()) << "the room counts itself cleared once its boss is gone";
}

} // namespace
