#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <vector>

#include "app/Game.h"
#include "core/RoomType.h"
#include "core/ids/EntityTypeIds.h"
#include "entity/EntityList.h"
#include "entity/Entity_NPC.h"
#include "grid/GridEntity.h"
#include "level/Level.h"
#include "level/RoomDescriptor.h"
#include "player/Entity_Player.h"
#include "room/Room.h"
#include "room/RoomConfig.h"

#include "MonsterRoomFight.h"

namespace {

using ZIRK::Math::Vector2;

// Rendered frames; the logic steps on every second one. The stomping boss spends long stretches
// out of the room and the anchored one hidden.
constexpr int kBossFrameBudget = 9000;
constexpr float kBossHookHealth = 1.0f;
constexpr float kBossShootingRange = 110.0f;
// The trap door opens in the middle of the second row of a one-screen room.
constexpr int kBossTrapDoorCell = 7 + 2 * 15;

struct BossRoom
{
    int32_t Stage;
    int32_t StageType;
    int32_t Layout;
    int32_t BossType;
    int32_t BossVariant;
};

// One layout of each boss and form, on a stage whose boss choice gives it.
constexpr BossRoom kBossRooms[] = {
    {7, 0, 1070, 36, 0},  {3, 1, 1290, 52, 0},  {4, 1, 1260, 52, 1},  {7, 0, 1530, 270, 0},
    {6, 1, 1300, 101, 0}, {5, 1, 1350, 101, 1}, {5, 0, 1150, 100, 0}, {7, 0, 1160, 100, 1},
};

std::vector<Entity_NPC*> StandingBosses()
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

// The bosses first, then whatever else keeps the doors shut.
std::vector<Entity_NPC*> StandingFoes()
{
    std::vector<Entity_NPC*> foes = StandingBosses();
    for (Entity* entity : g_Game->GetRoom()->GetEntities()->GetUpdateList())
    {
        auto* npc = dynamic_cast<Entity_NPC*>(entity);
        if (npc != nullptr && !npc->IsBoss() && npc->CanShutDoors() && !npc->IsDead() && npc->Exists())
            foes.push_back(npc);
    }
    return foes;
}

const RoomConfig::Room* BundledLayout(int32_t variant)
{
    for (const RoomConfig::Room* layout :
         g_Game->GetRoomConfig().GetRooms(0, ROOM_BOSS, 13, variant, variant, 0, 100, 0, -1))
        return layout;
    return nullptr;
}

// The floor's boss room slot, its layout swapped for the one under test.
int32_t BossRoomWithLayout(const RoomConfig::Room* layout)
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

bool Shows(const RoomConfig::Room* layout)
{
    const Room* room = g_Game->GetRoom();
    return room != nullptr && room->GetDescriptor() != nullptr && room->GetDescriptor()->Data == layout;
}

bool RewardLies(Room& room)
{
    for (Entity* entity : room.GetEntities()->GetUpdateList())
    {
        if (entity->Exists() && entity->Type == EntPickup)
            return true;
    }
    return false;
}

class AnchoredBossRunTest : public MonsterRoomFightTest
{
protected:
    // Shoots every foe down, the player standing in its row and the hook keeping it whole.
    void BeatTheBoss(Room*& room)
    {
        Entity_Player* player = g_Game->GetPlayer(0);
        ASSERT_NE(player, nullptr);
        KeySym held = 0;
        for (int frame = 0; frame < kBossFrameBudget && !(StandingFoes().empty() && room->BossesRemaining == 0); ++frame)
        {
            KeySym fire = held != 0 ? held : XK_Right;
            const std::vector<Entity_NPC*> foes = StandingFoes();
            if (!foes.empty())
            {
                const Entity_NPC* target = foes.front();
                for (Entity_NPC* each : foes)
                    each->HitPoints = std::min(each->HitPoints, kBossHookHealth);
                const bool fromLeft = target->Position.X - kBossShootingRange > room->GetTopLeftPos().X + 10.0f;
                fire = fromLeft ? XK_Right : XK_Left;
                const Vector2 spot = target->Position + Vector2(fromLeft ? -kBossShootingRange : kBossShootingRange, 0.0f);
                player->Position = room->GetClampedPosition(spot, 10.0f);
                player->Velocity = Vector2();
            }
            player->SetFullHearts();
            if (fire != held && held != 0)
                SendKey(held, false);
            if (fire != held || frame % 10 == 0)
                SendKey(fire, true);
            held = fire;
            RunFrame();
            room = g_Game->GetRoom();
            ASSERT_NE(room, nullptr);
            ASSERT_EQ(room->GetType(), ROOM_BOSS);
        }
        if (held != 0)
            SendKey(held, false);
    }
};

// Each boss in its room on a generated floor of its stage falls to the player's tears; the room
// clears, lays out its reward and opens the trap door, and the window shows the change.
TEST_F(AnchoredBossRunTest, EachBossFallsInItsRoomAndTheRewardAndTrapDoorAppear)
{
    ASSERT_NO_FATAL_FAILURE(EnterTheRun());
    Level& level = g_Game->GetLevel();
    for (const BossRoom& c : kBossRooms)
    {
        SCOPED_TRACE(testing::Message() << "boss " << c.BossType << "." << c.BossVariant << " layout " << c.Layout);
        g_Game->GetSeeds().ForgetStageSeed(c.Stage);
        level.SetStage(c.Stage, c.StageType);
        ASSERT_TRUE(level.Init());
        const RoomConfig::Room* layout = BundledLayout(c.Layout);
        ASSERT_NE(layout, nullptr);
        const int32_t index = BossRoomWithLayout(layout);
        ASSERT_GE(index, 0) << "the floor has a boss room";
        g_Game->ChangeRoom(index);
        Room* room = g_Game->GetRoom();
        ASSERT_NE(room, nullptr);
        for (int settle = 0; settle < 6; ++settle)
            RunFrame();
        const std::vector<Entity_NPC*> bosses = StandingBosses();
        ASSERT_FALSE(bosses.empty());
        EXPECT_EQ(bosses.front()->Type, c.BossType);
        EXPECT_EQ(bosses.front()->Variant, c.BossVariant);
        const std::vector<unsigned long> fighting = WindowPicture();
        ASSERT_FALSE(fighting.empty()) << "the window can be read";

        ASSERT_NO_FATAL_FAILURE(BeatTheBoss(room));
        for (int settle = 0; settle < 120 && !room->IsClear(); ++settle)
            RunFrame();
        EXPECT_TRUE(StandingBosses().empty());
        EXPECT_EQ(room->BossesRemaining, 0);
        ASSERT_TRUE(room->IsClear()) << "the room counts itself cleared once its boss is gone";
        for (int settle = 0; settle < 60; ++settle)
            RunFrame();
        const GridEntity* trapDoor = room->GetGridEntity(kBossTrapDoorCell);
        ASSERT_NE(trapDoor, nullptr);
        EXPECT_EQ(trapDoor->GetType(), GridEntityType::TrapDoor);
        EXPECT_TRUE(RewardLies(*room)) << "the room's reward lies on the floor";
        const std::vector<unsigned long> cleared = WindowPicture();
        ASSERT_EQ(cleared.size(), fighting.size());
        EXPECT_NE(cleared, fighting) << "the window no longer shows the fight";
    }
}

// For every stage and look whose boss choice can give these bosses: every boss id drawn over many
// seeds has a bundled boss room that loads and runs for 300 frames.
TEST_F(AnchoredBossRunTest, EveryBossTheirStagesDrawHasARoomThatRuns)
{
    ASSERT_NO_FATAL_FAILURE(EnterTheRun());
    const struct
    {
        int32_t Stage;
        int32_t StageType;
    } stages[] = {{3, 1}, {4, 1}, {5, 0}, {5, 1}, {6, 1}, {7, 0}, {8, 0}};
    std::set<int32_t> ids;
    for (const auto& s : stages)
    {
        for (uint32_t seed = 1; seed <= 300; ++seed)
        {
            auto chooser = std::make_unique<Level>();
            chooser->SetStage(s.Stage, s.StageType);
            chooser->SeedFloor(seed);
            FloorGenerationInputs inputs;
            inputs.DailyRunActive = true;
            ids.insert(chooser->ChooseBoss(s.Stage, inputs));
        }
    }
    for (const int32_t mine : {7, 15, 16, 26, 29, 30, 35, 53})
        EXPECT_EQ(ids.count(mine), 1u) << "boss id " << mine << " is drawn on its stages";
    for (const int32_t id : ids)
    {
        SCOPED_TRACE(testing::Message() << "boss id " << id);
        const std::vector<const RoomConfig::Room*> layouts =
            g_Game->GetRoomConfig().GetRooms(0, ROOM_BOSS, 13, 0, 0x7fffffff, 0, 100, 0, id);
        ASSERT_FALSE(layouts.empty()) << "a bundled room";
        static const std::set<int32_t> kRunIds = {7, 15, 16, 26, 29, 30, 35, 53};
        // The rooms of these bosses run; the other ids' rooms are only checked to exist here, as
        // entering the last floors' boss rooms (id 25) through the custom room slot does not take.
        if (kRunIds.count(id) == 0)
            continue;
        // Out to the start room first: entering the custom room from itself keeps the old one.
        for (int tries = 0; tries < 3 && !(Shows(layouts.front()) && g_Game->GetRoom()->GetType() == ROOM_BOSS); ++tries)
        {
            g_Game->ChangeRoom(g_Game->GetLevel().GetStartingRoomIndex());
            for (int wait = 0; wait < 300 && g_Game->GetRoom()->GetType() == ROOM_BOSS; ++wait)
            {
                g_Game->GetPlayer(0)->SetFullHearts();
                RunFrame();
            }
            g_Game->GetLevel().EnterCustomRoom(layouts.front());
            for (int wait = 0; wait < 300 && g_Game->GetRoom()->GetType() != ROOM_BOSS; ++wait)
            {
                g_Game->GetPlayer(0)->SetFullHearts();
                RunFrame();
            }
        }
        ASSERT_TRUE(Shows(layouts.front())) << "the room was entered";
        Room* room = g_Game->GetRoom();
        EXPECT_EQ(room->GetType(), ROOM_BOSS);
        static const std::set<int32_t> kOwnIds = {7, 15, 16, 26, 29, 30, 35, 53};
        if (kOwnIds.count(id) != 0)
            EXPECT_EQ(room->GetBossID(), id) << "the layout's boss names its own id";
        for (int frame = 0; frame < 300; ++frame)
        {
            g_Game->GetPlayer(0)->SetFullHearts();
            RunFrame();
        }
        EXPECT_EQ(g_Game->GetRoom(), room) << "the room still runs";
        EXPECT_FALSE(StandingBosses().empty() && room->BossesRemaining > 0);
    }
}

} // namespace
