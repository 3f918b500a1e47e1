/*
 * Plays the real game in this process and has a scripted player shoot down one boss for each of
 * four stage and type pairs. Each pair redraws runs until the floor's boss room places the wanted
 * type, then jumps into that room. During the fight the player is set beside a target on every
 * frame with the hearts refilled, and the test then waits for the reward and the trap door. The
 * helper functions only read the level or the room, so the loops can ask them again after each
 * frame. All pairs share one game, so each starts from the run the previous one left.
 */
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

namespace {

using ZIRK::Math::Vector2;
using namespace MonsterRoomFight;

// The trap door's cell: two cells above the middle of a 15 by 9 grid.
constexpr int kTrapDoorCell = 7 + 2 * 15;
// The first try uses the run already going, so a case restarts at most 39 times.
constexpr int kFloorTries = 40;
constexpr int kSettleFrames = 240;

// Stage is pasted as text after the console's stage command, while Type is compared with the
// entity types in the boss room's layout.
struct BossCase
{
    const char* Stage;
    int32_t Type;
};

// The boss room of the current floor and the types its layout places; -1 without one.
int32_t BossRoomOf(std::vector<int32_t>& types)
{
    // The types are read from the layout data, so the room need not have been entered. They are
    // appended without clearing the vector, so the caller passes an empty one, and without a boss
    // room it stays empty.
    Level& level = g_Game->GetLevel();
    for (int32_t slot = 0; slot < level.GetRoomCount(); ++slot)
    {
        const RoomDescriptor* room = level.GetRoomInSlot(slot);
        if (room == nullptr || room->Data == nullptr || room->Data->Type != ROOM_BOSS)
            continue;
        for (const auto& spawn : room->Data->Spawns)
            for (const auto& entry : spawn.Entries)
                types.push_back(entry.Type);
        return room->SafeGridIndex;
    }
    return -1;
}

// The layout's subtype for the boss room, or -1 without one. It feeds only the failure message
// that lists the floors tried.
int32_t BossIdOfFloor()
{
    Level& level = g_Game->GetLevel();
    for (int32_t slot = 0; slot < level.GetRoomCount(); ++slot)
    {
        const RoomDescriptor* room = level.GetRoomInSlot(slot);
        if (room != nullptr && room->Data != nullptr && room->Data->Type == ROOM_BOSS)
            return room->Data->Subtype;
    }
    return -1;
}

// A foe is an NPC that exists, is not dead and can hold the doors shut, so an empty result ends
// the fight. The pointers belong to the room; ask again after every frame instead of keeping them.
std::vector<Entity_NPC*> Foes(Room& room)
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

// The foe to shoot: one that tears can hit now, else the first.
Entity_NPC* Target(const std::vector<Entity_NPC*>& foes)
{
    // The list must not be empty, since front() on an empty vector is undefined. Falling back to
    // the first foe keeps the player lined up until one can be hit.
    for (Entity_NPC* foe : foes)
    {
        if (foe->GetEntityCollisionClass() == EntityCollisionClass::All)
            return foe;
    }
    return foes.front();
}

bool HasCollectible(Room& room)
{
    for (Entity* entity : room.GetEntities()->GetUpdateList())
    {
        if (entity->Exists() && entity->Type == EntPickup && entity->Variant == PickupCollectible)
            return true;
    }
    return false;
}

class GorgingBossRunTest : public MonsterRoomFightTest
{
};

// Each of the pinned, gorging and transforming bosses in the boss room of a floor of its stage,
// beaten by the player's tears (the changeling through its helpers, its change, its death and its
// stompers): the room clears, leaves its reward and its trap door, and the window shows the change.
TEST_F(GorgingBossRunTest, EachPinnedGorgingAndTransformingBossFallsToThePlayersTearsAndLeavesItsReward)
{
    ASSERT_NO_FATAL_FAILURE(EnterTheRun());
    // A fatal assertion in one case leaves the whole test, so the cases after it do not run.
    const BossCase cases[] = {{"1a", 262}, {"5", 263}, {"6", 264}, {"7a", 84}};
    for (const BossCase& c : cases)
    {
        SCOPED_TRACE(std::string("stage ") + c.Stage);
        int32_t bossRoom = -1;
        std::string seen;
        for (int attempt = 0; attempt < kFloorTries && bossRoom < 0; ++attempt)
        {
            // A run's seed fixes each floor's boss: a run of another seed draws again.
            if (attempt > 0)
            {
                g_Game->GetConsole().RunCommandText("restart");
                for (int frame = 0; frame < 30; ++frame)
                    RunFrame();
                ASSERT_NO_FATAL_FAILURE(WaitForControls());
            }
            g_Game->GetConsole().RunCommandText(std::string("stage ") + c.Stage);
            for (int frame = 0; frame < 30; ++frame)
                RunFrame();
            std::vector<int32_t> types;
            const int32_t index = BossRoomOf(types);
            // A floor with another boss leaves bossRoom at -1, which keeps the loop drawing.
            if (std::find(types.begin(), types.end(), c.Type) != types.end())
                bossRoom = index;
            seen += " " + std::to_string(types.empty() ? 0 : types.front()) + "@" +
                    std::to_string(g_Game->GetLevel().GetStage()) + "." +
                    std::to_string(g_Game->GetLevel().GetStageType()) + "/" + std::to_string(BossIdOfFloor());
        }
        ASSERT_GE(bossRoom, 0) << "a floor of the stage whose boss is of type " << c.Type << "; seen:" << seen;
        g_Game->ChangeRoom(bossRoom);
        Room* room = g_Game->GetRoom();
        ASSERT_NE(room, nullptr);
        for (int settle = 0; settle < 4; ++settle)
            RunFrame();
        ASSERT_FALSE(Foes(*room).empty()) << "the boss came in with its room";
        // Taken before the first shot, so that it can differ from the picture of the cleared room.
        const std::vector<unsigned long> fighting = WindowPicture();
        ASSERT_FALSE(fighting.empty()) << "the window can be read";

        Entity_Player* player = g_Game->GetPlayer(0);
        ASSERT_NE(player, nullptr);
        int frame = 0;
        KeySym held = 0;
        for (; frame < kFrameBudget && !Foes(*room).empty(); ++frame)
        {
            const std::vector<Entity_NPC*> foes = Foes(*room);
            // The minimum only ever lowers health. It is applied on every frame so that foes
            // joining during the fight are worn down too.
            const Entity_NPC* target = Target(foes);
            // The test hook: every part worn down to its last hit point.
            for (Entity_NPC* each : foes)
                each->HitPoints = std::min(each->HitPoints, kHookHealth);
            // The player stands left of the target unless that spot comes within 10 of the left
            // wall or beyond it. With a range of 80 and the wall at 60, a target at 160 gives 80 >
            // 70 and is shot from the left; one at 140 gives 60 and is shot from the right.
            const bool fromLeft = target->Position.X - kShootingRange > room->GetTopLeftPos().X + 10.0f;
            const KeySym fire = fromLeft ? XK_Right : XK_Left;
            const Vector2 spot = target->Position + Vector2(fromLeft ? -kShootingRange : kShootingRange, 0.0f);
            player->Position = room->GetClampedPosition(spot, 10.0f);
            player->Velocity = Vector2();
            player->SetFullHearts();
            player->SetMinDamageCooldown(kShieldFrames);
            // The old direction is let go before the new one is pressed, so the two fire keys are
            // not held together.
            if (fire != held && held != 0)
                SendKey(held, false);
            // The press is sent again every tenth frame even when the side has not changed, so one
            // lost event does not stop the fire for good.
            if (fire != held || frame % 10 == 0)
                SendKey(fire, true);
            held = fire;
            RunFrame();
            // Fetched again because the frame just played could have changed the room.
            room = g_Game->GetRoom();
            ASSERT_NE(room, nullptr);
            ASSERT_EQ(room->GetType(), ROOM_BOSS) << "the fight stays in the boss room";
        }
        if (held != 0)
            SendKey(held, false);
        // The loop also ends when its frame budget runs out; this check tells the two endings
        // apart.
        ASSERT_TRUE(Foes(*room).empty()) << "type " << c.Type << " still standing after " << frame << " frames";
        bool done = false;
        // The reward and the trap door may come some frames after the last foe falls. The wait
        // ends once all three conditions hold, and the separate checks below then name whichever
        // is missing.
        for (int settle = 0; settle < kSettleFrames && !done; ++settle)
        {
            player->SetFullHearts();
            RunFrame();
            const GridEntity* trapDoor = room->GetGridEntity(kTrapDoorCell);
            done = room->IsClear() && HasCollectible(*room) && trapDoor != nullptr &&
                   trapDoor->GetType() == GridEntityType::TrapDoor;
        }
        EXPECT_TRUE(room->IsClear());
        EXPECT_TRUE(HasCollectible(*room)) << "the boss room's reward";
        const GridEntity* trapDoor = room->GetGridEntity(kTrapDoorCell);
        ASSERT_NE(trapDoor, nullptr) << "the way down";
        EXPECT_EQ(trapDoor->GetType(), GridEntityType::TrapDoor);
        const std::vector<unsigned long> cleared = WindowPicture();
        // With equal sizes, the inequality below can only come from the pixels.
        ASSERT_EQ(cleared.size(), fighting.size());
        EXPECT_NE(cleared, fighting) << "the window shows the boss gone and its reward";
    }
}

} // namespace
