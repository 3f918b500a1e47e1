#include <gtest/gtest.h>

#include <unistd.h>

#include "BuildDir.h"
#include "RequireContent.h"
#include "TempDir.h"
#include "ZIRK.h"
#include "app/Game.h"
#include "app/GameStartup.h"
#include "app/Manager.h"
#include "app/SaveDataPaths.h"
#include "entity/Entity.h"
#include "grid/GridEntity.h"
#include "level/Level.h"
#include "level/LevelGenerator.h"
#include "level/RoomDescriptor.h"
#include "player/Entity_Player.h"
#include "room/Room.h"
#include "room/RoomLayout.h"

// Last: the X headers define names the game's headers use.
#include <X11/Xlib.h>
#include <X11/keysym.h>
#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>
#define GLFW_EXPOSE_NATIVE_X11
#include <GLFW/glfw3native.h>

#include "InProcessGameTest.h"

namespace {

constexpr int kBossRoom = 45;
// The bundled boss, which the layout places at the top of the room.
constexpr int kBossType = 20;
// The trap door's cell: two cells above the middle of a 15 by 9 grid.
constexpr int kTrapDoorCell = 7 + 2 * 15;
// Generous budgets in logic-driving frames: the clear waits ten logic steps, walking up takes
// a few dozen, falling in and the floor change take a few hundred.
constexpr int kClearBudget = 600;
constexpr int kWalkBudget = 2400;

class BossTrapDoorTest : public InProcessGameTest
{
protected:
    // One boss room, the floor's last, with the player standing low in it.
    void EnterBossRoom()
    {
        m_boss.Type = 5;
        m_boss.Shape = 1;
        m_boss.Width = 13;
        m_boss.Height = 7;
        m_boss.Name = "boss";
        RoomLayoutSpawn spawn;
        spawn.X = 2;
        spawn.Y = 1;
        spawn.AddEntry({kBossType, 0, 0, 1.0f});
        m_boss.Spawns.push_back(spawn);
        m_boss.SpawnCount = 1;
        Level& level = g_Game->GetLevel();
        LevelGenerator::Room room;
        room.X = 6;
        room.Y = 3;
        ASSERT_TRUE(level.PlaceRoom(room, &m_boss, 4711u));
        level.SetCurrentRoomIndex(kBossRoom);
        RoomDescriptor& descriptor = level.GetRoomByIdx(kBossRoom);
        descriptor.AllowedDoors = 0;
        level.SetLastBossRoomListIndex(descriptor.ListIndex);
        Room* boss = g_Game->GetRoom();
        ASSERT_TRUE(boss->Init(&m_boss, &descriptor));
        boss->View().InitBackdrop(level, false, false);
        Player()->Position = ZIRK::Math::Vector2(320.0f, 360.0f);
    }

    static Entity_Player* Player() { return g_Game->GetPlayer(0); }

    static Entity* FindBoss()
    {
        for (Entity* entity : g_Game->GetRoom()->GetEntities()->GetRoomList())
            if (entity->Type == kBossType && !entity->IsDead())
                return entity;
        return nullptr;
    }

    RoomLayout m_boss;
};

TEST_F(BossTrapDoorTest, KillingTheBossOpensTheTrapDoorAndWalkingInStartsTheNextFloor)
{
    ASSERT_NE(g_Manager, nullptr);
    g_Manager->GetOptions().PauseOnFocusLost = 0;
    RunFrame();
    ASSERT_EQ(g_Manager->GetState(), ::Manager::STATE_GAME);
    ASSERT_NE(Player(), nullptr);
    EnterBossRoom();
    RunFrame();
    const int stage = g_Game->GetLevel().GetStage();
    // The run's seed may give the floor the labyrinth curse, whose floor counts for two.
    const bool doubleFloor = (g_Game->GetLevel().GetCurses() & Level::kCurseLabyrinth) != 0;
    const int nextStage = stage + (doubleFloor ? 2 : 1);

    Entity* boss = FindBoss();
    ASSERT_NE(boss, nullptr) << "the layout's boss stands in the room";
    // The test's hook: the boss is brought down to its last hit point and struck.
    boss->HitPoints = 1.0f;
    boss->TakeDamage(10.0f, 0, EntityRef::FromEntity(Player()), 0);
    Room* room = g_Game->GetRoom();
    for (int frame = 0; frame < kClearBudget && !room->IsClear(); ++frame)
        RunFrame();
    ASSERT_TRUE(room->IsClear()) << "the room clears once its boss is dead";
    const GridEntity* trapDoor = room->GetGridEntity(kTrapDoorCell);
    ASSERT_NE(trapDoor, nullptr);
    EXPECT_EQ(trapDoor->GetType(), GridEntityType::TrapDoor);

    ASSERT_NO_FATAL_FAILURE(WaitForControls());
    SendKey(XK_w, true);
    int frame = 0;
    for (; frame < kWalkBudget && g_Game->GetLevel().GetStage() == stage; ++frame)
    {
        if (frame % 10 == 9)
            SendKey(XK_w, true);
        RunFrame();
    }
    SendKey(XK_w, false);
    EXPECT_EQ(g_Game->GetLevel().GetStage(), nextStage)
        << "the player stood at y " << Player()->Position.Y << " after " << frame << " frames";
}

} // namespace
