#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "MonsterRoomFight.h"
#include "app/Game.h"
#include "console/Console.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/PickupIds.h"
#include "grid/GridEntity.h"
#include "room/RoomConfig.h"

namespace {

using ZIRK::Math::Vector2;
using namespace MonsterRoomFight;

// The trap door's cell: two cells above the middle of a 15 by 9 grid.
constexpr int kSplitTrapDoorCell = 7 + 2 * 15;
constexpr int kSplitSettleFrames = 240;
constexpr int kSplitQuietFrames = 30;

struct SplitBossCase
{
    const char* Stage;
    // The bundled boss room put in the floor's boss room slot, and the boss it brings.
    int32_t Layout;
    int32_t Type;
    int32_t Variant;
};

// One room of each splitting boss and form, and of each anchored or leaping boss of their issue, on
// a floor of a stage whose boss choice gives it.
const SplitBossCase kSplitBossCases[] = {
    {"3", 1500, 74, 0},  {"4", 1520, 68, 0}, {"3", 1570, 68, 1}, {"4", 1590, 68, 0},
    {"7", 1530, 270, 0}, {"4", 1070, 36, 0}, {"3", 1290, 52, 0}, {"6", 1300, 101, 0}, {"5", 1150, 100, 0},
};

const RoomConfig::Room* SplitBossLayout(int32_t variant)
{
    for (const RoomConfig::Room* layout : g_Game->GetRoomConfig().GetRooms(0, ROOM_BOSS, 13, variant, variant, 0, 100, 0, -1))
        return layout;
    return nullptr;
}

// The floor's boss room slot, its layout swapped for the one under test; -1 without one.
int32_t SplitBossRoomWithLayout(const RoomConfig::Room* layout)
{
    Level& level = g_Game->GetLevel();
    for (int32_t slot = 0; slot < level.GetRoomCount(); ++slot)
    {
        RoomDescriptor* room = level.GetRoomInSlot(slot);
        if (room == nullptr || room->Data == nullptr || room->Data->Type != ROOM_BOSS)
            continue;
        room->Data = layout;
        return room->SafeGridIndex;
    }
    return -1;
}

// The player stands in the boss room of the layout under test.
bool StandsIn(const RoomConfig::Room* layout)
{
    const Room* room = g_Game->GetRoom();
    return room != nullptr && room->GetType() == ROOM_BOSS && room->GetDescriptor() != nullptr &&
           room->GetDescriptor()->Data == layout;
}

std::vector<Entity_NPC*> SplitFoes(Room& room)
{
    std::vector<Entity_NPC*> foes;
    for (Entity* entity : room.GetEntities()->GetUpdateList())
    {
        auto* npc = dynamic_cast<Entity_NPC*>(entity);
        if (npc != nullptr && npc->CanShutDoors() && !npc->IsDead() && npc->Exists())
            foes.push_back(npc);
    }
    return foes;
}

// The foe to shoot: one that tears can hurt now, else one that will be hurt later; the pieces a
// boss sheds are never hurt and fall with it.
Entity_NPC* SplitTarget(const std::vector<Entity_NPC*>& foes)
{
    Entity_NPC* later = nullptr;
    for (Entity_NPC* foe : foes)
    {
        const bool piece = foe->Type == 68 && foe->Variant >= 10;
        if (piece)
            continue;
        if (foe->GetEntityCollisionClass() == EntityCollisionClass::All && !foe->IsInvincible())
            return foe;
        if (later == nullptr)
            later = foe;
    }
    return later != nullptr ? later : foes.front();
}

bool SplitRewardLies(Room& room)
{
    for (Entity* entity : room.GetEntities()->GetUpdateList())
    {
        if (entity->Exists() && entity->Type == EntPickup && entity->Variant == PickupCollectible)
            return true;
    }
    return false;
}

class SplittingBossRunTest : public MonsterRoomFightTest
{
};

// Each boss in the boss room of a floor of its stage, beaten by the player's tears: the room
// clears, leaves its reward and its trap door, and the window shows the change.
TEST_F(SplittingBossRunTest, EachBossFallsToThePlayersTearsAndLeavesItsReward)
{
    ASSERT_NO_FATAL_FAILURE(EnterTheRun());
    for (const SplitBossCase& c : kSplitBossCases)
    {
        SCOPED_TRACE(testing::Message() << "boss " << c.Type << "." << c.Variant << " in room " << c.Layout);
        g_Game->GetConsole().RunCommandText(std::string("stage ") + c.Stage);
        // Every wait is counted in frames, never in time, so a slow machine only takes longer: the
        // new floor first, then the way into its boss room, tried again should a step of the floor's
        // entry take the player back out.
        for (int wait = 0; wait < 600 && (g_Game->GetStageTransition().IsActive() ||
                                          g_Game->GetLevel().GetStage() != std::stoi(c.Stage));
             ++wait)
            RunFrame();
        const RoomConfig::Room* layout = SplitBossLayout(c.Layout);
        ASSERT_NE(layout, nullptr);
        for (int tries = 0; tries < 4 && !StandsIn(layout); ++tries)
        {
            const int32_t bossRoom = SplitBossRoomWithLayout(layout);
            ASSERT_GE(bossRoom, 0) << "the floor has a boss room";
            g_Game->ChangeRoom(bossRoom);
            for (int settle = 0; settle < 150 && !StandsIn(layout); ++settle)
                RunFrame();
        }
        for (int settle = 0; settle < 4; ++settle)
            RunFrame();
        Room* room = g_Game->GetRoom();
        ASSERT_NE(room, nullptr);
        ASSERT_EQ(room->GetType(), ROOM_BOSS);
        ASSERT_EQ(room->GetDescriptor()->Data, layout) << "the player stands in the room under test";
        const std::vector<Entity_NPC*> first = SplitFoes(*room);
        ASSERT_FALSE(first.empty()) << "the boss came in with its room";
        EXPECT_TRUE(std::any_of(first.begin(), first.end(),
                                [&c](const Entity_NPC* foe) { return foe->Type == c.Type && foe->Variant == c.Variant; }));
        const std::vector<unsigned long> fighting = WindowPicture();
        ASSERT_FALSE(fighting.empty()) << "the window can be read";

        Entity_Player* player = g_Game->GetPlayer(0);
        ASSERT_NE(player, nullptr);
        int frame = 0;
        KeySym held = 0;
        // A split brings its next generation in on the following step: the fight ends only once
        // no foe has stood for a while.
        int quiet = 0;
        for (; frame < kFrameBudget && quiet < kSplitQuietFrames; ++frame)
        {
            const std::vector<Entity_NPC*> foes = SplitFoes(*room);
            quiet = foes.empty() ? quiet + 1 : 0;
            if (foes.empty())
            {
                player->SetFullHearts();
                RunFrame();
                continue;
            }
            const Entity_NPC* target = SplitTarget(foes);
            // The test hook: every foe worn down to its last hit point.
            for (Entity_NPC* each : foes)
                each->HitPoints = std::min(each->HitPoints, kHookHealth);
            const bool fromLeft = target->Position.X - kShootingRange > room->GetTopLeftPos().X + 10.0f;
            const KeySym fire = fromLeft ? XK_Right : XK_Left;
            const Vector2 spot = target->Position + Vector2(fromLeft ? -kShootingRange : kShootingRange, 0.0f);
            player->Position = room->GetClampedPosition(spot, 10.0f);
            player->Velocity = Vector2();
            player->SetFullHearts();
            player->SetMinDamageCooldown(kShieldFrames);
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
        ASSERT_TRUE(SplitFoes(*room).empty()) << "still standing after " << frame << " frames";
        bool done = false;
        for (int settle = 0; settle < kSplitSettleFrames && !done; ++settle)
        {
            player->SetFullHearts();
            RunFrame();
            const GridEntity* trapDoor = room->GetGridEntity(kSplitTrapDoorCell);
            done = room->IsClear() && SplitRewardLies(*room) && trapDoor != nullptr &&
                   trapDoor->GetType() == GridEntityType::TrapDoor;
        }
        EXPECT_TRUE(room->IsClear());
        EXPECT_TRUE(SplitRewardLies(*room)) << "the boss room's reward";
        const GridEntity* trapDoor = room->GetGridEntity(kSplitTrapDoorCell);
        ASSERT_NE(trapDoor, nullptr) << "the way down";
        EXPECT_EQ(trapDoor->GetType(), GridEntityType::TrapDoor);
        const std::vector<unsigned long> cleared = WindowPicture();
        ASSERT_EQ(cleared.size(), fighting.size());
        EXPECT_NE(cleared, fighting) << "the window shows the boss gone and its reward";
    }
}

} // namespace
