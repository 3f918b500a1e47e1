#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/Game.h"
#include "app/Manager.h"
#include "core/RoomType.h"
#include "entity/EntityList.h"
#include "entity/Entity_NPC.h"
#include "grid/GridEntity.h"
#include "level/Level.h"
#include "player/Entity_Player.h"
#include "room/Room.h"
#include "room/RoomConfig.h"

// Last: the X headers define names the game's headers use.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include "MonsterRoomFight.h"

namespace {

using ZIRK::Math::Vector2;

struct BossRoom
{
    int32_t BossId;
    int32_t Type;
    int32_t Variant;
};

// The charging bosses by the boss id of their rooms.
const BossRoom kBossRooms[] = {
    {10, 65, 0}, {22, 65, 1}, {11, 66, 0}, {24, 81, 0}, {41, 81, 1}, {12, 82, 0},
    {38, 267, 0}, {42, 268, 0}, {8, 102, 0}, {25, 102, 1},
};

const BossRoom* RoomOf(int32_t bossId)
{
    for (const BossRoom& room : kBossRooms)
        if (room.BossId == bossId)
            return &room;
    return nullptr;
}

std::vector<Entity_NPC*> LivingFoes()
{
    std::vector<Entity_NPC*> foes;
    for (Entity* entity : g_Game->GetRoom()->GetEntities()->GetUpdateList())
    {
        auto* npc = dynamic_cast<Entity_NPC*>(entity);
        if (npc != nullptr && (npc->IsBoss() || npc->CanShutDoors()) && !npc->IsDead() && npc->Exists())
            foes.push_back(npc);
    }
    return foes;
}

bool Holds(int32_t type, int32_t variant)
{
    for (const Entity_NPC* foe : LivingFoes())
        if (foe->Type == type && foe->Variant == variant)
            return true;
    return false;
}

const RoomConfig::Room* LayoutOf(int32_t bossId)
{
    const std::vector<const RoomConfig::Room*> layouts =
        g_Game->GetRoomConfig().GetRooms(0, ROOM_BOSS, 13, 0, 0x7fffffff, 0, 100, 0, bossId);
    for (const RoomConfig::Room* layout : layouts)
        if (layout->Shape == 1)
            return layout;
    return layouts.empty() ? nullptr : layouts.front();
}

// The boss ids the floor choice gives over many seeds, for the stages and unlocks that can give
// the charging bosses.
std::set<int32_t> ChosenIds()
{
    struct Draw
    {
        int32_t Stage;
        int32_t StageType;
        std::vector<int32_t> Achievements;
    };
    const Draw draws[] = {
        {3, 0, {5}}, {4, 0, {5}}, {5, 0, {5}}, {7, 0, {5}}, {7, 0, {5, 66}}, {7, 0, {68}}, {8, 0, {}},
        {8, 0, {34}}, {10, 0, {}},
    };
    std::set<int32_t> ids;
    for (const Draw& draw : draws)
    {
        for (uint32_t seed = 1; seed <= 300; ++seed)
        {
            auto level = std::make_unique<Level>();
            level->SetStage(draw.Stage, draw.StageType);
            level->SeedFloor(seed);
            FloorGenerationInputs inputs;
            for (const int32_t id : draw.Achievements)
                inputs.Achievements.set(static_cast<size_t>(id));
            ids.insert(level->ChooseBoss(draw.Stage, inputs));
        }
    }
    return ids;
}

class ChargingBossRunTest : public MonsterRoomFightTest
{
protected:
    // Enters the bundled boss room of the id; its layout's boss stands in it.
    void EnterBossRoom(int32_t bossId)
    {
        const RoomConfig::Room* layout = LayoutOf(bossId);
        ASSERT_NE(layout, nullptr) << "a bundled room for boss id " << bossId;
        g_Game->GetLevel().EnterCustomRoom(layout);
        for (int frame = 0; frame < 300 && LivingFoes().empty(); ++frame)
            RunFrame();
        ASSERT_NE(g_Game->GetRoom(), nullptr);
        ASSERT_EQ(g_Game->GetRoom()->GetType(), ROOM_BOSS);
    }

    // Holds each foe in a lane at its last hit point while the player fires along the lane.
    void ShootTheBossesDown()
    {
        using namespace MonsterRoomFight;
        Entity_Player* player = g_Game->GetPlayer(0);
        Room* room = g_Game->GetRoom();
        std::set<int> lanes;
        Entity_NPC* target = nullptr;
        Vector2 lane;
        bool held = false;
        int frame = 0;
        for (; frame < kFrameBudget && !(LivingFoes().empty() && room->BossesRemaining == 0); ++frame)
        {
            if (target == nullptr || !target->Exists() || target->IsDead())
            {
                target = nullptr;
                const std::vector<Entity_NPC*> foes = LivingFoes();
                if (!foes.empty())
                {
                    target = foes.front();
                    lanes.clear();
                    ASSERT_TRUE(FindLane(*room, lanes, lane));
                }
            }
            if (target != nullptr)
            {
                target->HitPoints = std::min(target->HitPoints, kHookHealth);
                target->Position = lane;
                target->Velocity = Vector2();
                target->TargetPosition = lane;
                target->Visible = true;
                target->SetEntityCollisionClass(EntityCollisionClass::All);
            }
            player->SetFullHearts();
            player->SetMinDamageCooldown(kShieldFrames);
            player->Position = lane - Vector2(kShootingRange, 0.0f);
            player->Velocity = Vector2();
            if (!held || frame % 10 == 0)
                SendKey(XK_Right, true);
            held = true;
            RunFrame();
            room = g_Game->GetRoom();
            ASSERT_EQ(room->GetType(), ROOM_BOSS) << "the fight stays in the boss room";
        }
        SendKey(XK_Right, false);
        for (const Entity_NPC* foe : LivingFoes())
            ADD_FAILURE() << "type " << foe->Type << "." << foe->Variant << " still standing after " << frame
                          << " frames in state " << foe->State;
    }
};

// Every boss id the floor choice gives for these bosses has a bundled room whose boss comes in
// and fights on for 300 frames.
TEST_F(ChargingBossRunTest, EveryChosenBossIdOpensARoomThatRuns)
{
    ASSERT_NO_FATAL_FAILURE(EnterTheRun());
    const std::set<int32_t> ids = ChosenIds();
    int checked = 0;
    for (const int32_t id : ids)
    {
        const BossRoom* room = RoomOf(id);
        if (room == nullptr)
            continue;
        ++checked;
        ASSERT_NO_FATAL_FAILURE(EnterBossRoom(id));
        EXPECT_TRUE(Holds(room->Type, room->Variant)) << "boss id " << id;
        g_Game->GetPlayer(0)->Position = Vector2(320.0f, 400.0f);
        for (int frame = 0; frame < 300; ++frame)
        {
            g_Game->GetPlayer(0)->SetFullHearts();
            RunFrame();
            ASSERT_EQ(g_Game->GetRoom()->GetType(), ROOM_BOSS) << "boss id " << id;
        }
        for (const Entity_NPC* foe : LivingFoes())
            EXPECT_TRUE(std::isfinite(foe->Position.X) && std::isfinite(foe->Position.Y)) << "boss id " << id;
    }
    EXPECT_EQ(checked, 10) << "the floor choice gives every charging boss's id";
}

// Each boss falls to the player's tears; the room clears, its reward and trap door come, and the
// window shows the room changed.
TEST_F(ChargingBossRunTest, EachBossFallsToTheTearsAndTheRoomPaysOut)
{
    ASSERT_NO_FATAL_FAILURE(EnterTheRun());
    for (const BossRoom& boss : kBossRooms)
    {
        ASSERT_NO_FATAL_FAILURE(EnterBossRoom(boss.BossId));
        EXPECT_TRUE(Holds(boss.Type, boss.Variant)) << "boss id " << boss.BossId;
        const std::vector<unsigned long> during = WindowPicture();
        ASSERT_NO_FATAL_FAILURE(ShootTheBossesDown());
        Room* room = g_Game->GetRoom();
        for (int settle = 0; settle < 240 && !room->IsClear(); ++settle)
            RunFrame();
        EXPECT_TRUE(room->IsClear()) << "boss id " << boss.BossId;
        bool trapDoor = false;
        for (int settle = 0; settle < 240 && !trapDoor; ++settle)
        {
            RunFrame();
            for (int index = 0; index < room->GetGridSize() && !trapDoor; ++index)
            {
                const GridEntity* cell = room->GetGridEntity(index);
                trapDoor = cell != nullptr && cell->GetType() == GridEntityType::TrapDoor;
            }
        }
        EXPECT_TRUE(trapDoor) << "boss id " << boss.BossId;
        bool reward = false;
        for (Entity* entity : room->GetEntities()->GetUpdateList())
            reward = reward || (entity->Exists() && entity->Type == 5);
        EXPECT_TRUE(reward) << "boss id " << boss.BossId;
        const std::vector<unsigned long> after = WindowPicture();
        ASSERT_EQ(after.size(), during.size());
        ASSERT_FALSE(after.empty());
        EXPECT_NE(after, during) << "the window shows the cleared room, boss id " << boss.BossId;
        EXPECT_GT(std::set<unsigned long>(after.begin(), after.end()).size(), 8u) << "a drawn room, not a blank";
    }
}

} // namespace
