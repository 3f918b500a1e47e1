#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "app/Game.h"
#include "app/Manager.h"
#include "core/RoomType.h"
#include "entity/EntityList.h"
#include "entity/Entity_NPC.h"
#include "grid/GridEntity_Door.h"
#include "level/Level.h"
#include "level/RoomDescriptor.h"
#include "player/Entity_Player.h"
#include "room/Room.h"
#include "room/RoomConfig.h"
#include "room/RoomLayout.h"
#include "room/RoomShape.h"

// Last: the X headers define names the game's headers use.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include "GameWindow.h"
#include "InProcessGameTest.h"

// Shooting a room clear: each monster that keeps the doors shut is held in a lane of its own at
// its last hit point while the player, kept out of harm's way, fires along the lane.
namespace MonsterRoomFight {

using ZIRK::Math::Vector2;

// Rendered frames; the logic steps on every second one. Generous: a target may hide, regrow or
// come back as another monster before it falls for good.
inline constexpr int kFrameBudget = 8000;
// Frames of fire at one target before the player waits for a shut shell to open.
inline constexpr int kPatientFrames = 400;
// What the test hook leaves a target: one tear finishes it.
inline constexpr float kHookHealth = 1.0f;
// The test hook keeps the player out of harm's way this long after every frame.
inline constexpr int32_t kShieldFrames = 60;
// The regrowing shooter, the swinging anchor and the guarded shooter keep their anchors in their
// target positions.
inline constexpr int32_t kAnchoredShooter = 30;
inline constexpr int32_t kSwingingAnchor = 231;
// The buried sprayer keeps its anchor too, and comes out only for a player beyond 150.
inline constexpr int32_t kBuriedSprayer = 221;
// The monster spawner, the mark teleporter and the creep spreader are held on their anchors too.
inline constexpr int32_t kGuardedShooter = 300;
inline constexpr int32_t kAnchoredTypes[] = {kAnchoredShooter, kSwingingAnchor, kGuardedShooter, kBuriedSprayer, 306, 307, 309};

inline bool IsAnchored(int32_t type)
{
    return std::find(std::begin(kAnchoredTypes), std::end(kAnchoredTypes), type) != std::end(kAnchoredTypes);
}
// How far to the left of its target the player stands to shoot.
inline constexpr float kShootingRange = 110.0f;
inline constexpr float kFarShootingRange = 170.0f;

inline float ShootingRange(int32_t type)
{
    return type == kBuriedSprayer ? kFarShootingRange : kShootingRange;
}

// The monsters that keep the doors shut.
inline std::vector<Entity*> DoorKeepers(Room& room)
{
    std::vector<Entity*> keepers;
    for (Entity* entity : room.GetEntities()->GetUpdateList())
    {
        if (entity->Exists() && entity->CanShutDoors())
            keepers.push_back(entity);
    }
    return keepers;
}

// What still counts as a living enemy, for a failure message: the room's count and each enemy's kind.
inline std::string StandingEnemies(Room& room)
{
    std::string text = "living enemies " + std::to_string(room.GetAliveEnemiesCount()) + ":";
    for (int slot = 0; slot < 8; ++slot)
    {
        const GridEntity_Door* door = room.GetDoor(slot);
        if (door != nullptr && !door->IsOpen())
            text += " [shut door " + std::to_string(slot) + " to room type " + std::to_string(door->TargetRoomType) + "]";
    }
    for (Entity* entity : room.GetEntities()->GetUpdateList())
    {
        if (entity->Exists() && entity->IsEnemy())
            text += " " + std::to_string(entity->Type) + "." + std::to_string(entity->Variant) +
                    (entity->IsDead() ? " (dead)" : "");
    }
    return text;
}

// Whether the layout places a monster, so that the room is entered with its doors shut.
inline bool PlacesMonsters(const RoomConfig::Room& layout)
{
    for (const auto& spawn : layout.Spawns)
        for (const auto& entry : spawn.Entries)
            if (entry.Type >= 10 && entry.Type < 1000)
                return true;
    return false;
}

// Whether a narrow room leaves too few lanes of kShootingRange for every target.
inline bool IsNarrow(int32_t shape)
{
    return shape == ROOM_SHAPE_SMALL_NARROW_H || shape == ROOM_SHAPE_SMALL_NARROW_V ||
           shape == ROOM_SHAPE_TALL_NARROW || shape == ROOM_SHAPE_WIDE_NARROW;
}

// Whether a monster that never falls stands within reach of the line from one point to another:
// the fixed turret is invulnerable and soaks up every tear fired through it.
inline bool StandsInLine(Room& room, const Vector2& from, const Vector2& to)
{
    constexpr float kTearRadius = 8.0f;
    const Vector2 line = to - from;
    for (Entity* entity : room.GetEntities()->GetUpdateList())
    {
        if (!entity->Exists() || entity->Type < 10 || entity->Type >= 1000 || entity->CanShutDoors() ||
            entity->GetEntityCollisionClass() != EntityCollisionClass::All)
            continue;
        const Vector2 offset = entity->Position - from;
        const float along = std::clamp((offset.X * line.X + offset.Y * line.Y) / line.LengthSquared(), 0.0f, 1.0f);
        if ((offset - line * along).Length() < entity->Size + kTearRadius)
            return true;
    }
    return false;
}

// Where a target is held while the player shoots it: a free cell with a clear, free line of
// range to its left. Each target gets its own cell so that no two stand together.
inline bool FindLane(Room& room, std::set<int>& used, Vector2& target, float range = kShootingRange)
{
    for (int index = 0; index < room.GetGridSize(); ++index)
    {
        const Vector2 at = room.GetGridPosition(index);
        const Vector2 shooter = at - Vector2(range, 0.0f);
        if (used.count(index) != 0 || !room.GetGrid().IsPositionInRoom(at, 20.0f) || !room.GetGrid().IsPositionInRoom(shooter, 20.0f))
            continue;
        if (room.GetGridEntity(index) != nullptr || room.GetGridEntity(room.GetGridIndex(shooter)) != nullptr ||
            !room.CheckLine(shooter, at, 0, 0, false, true) || StandsInLine(room, shooter, at))
            continue;
        used.insert(index);
        target = at;
        return true;
    }
    return false;
}

// The plain doors (neither locked nor into a secret room), which a cleared room opens.
inline bool DoorsOpen(const Room& room)
{
    int doors = 0;
    for (int slot = 0; slot < 8; ++slot)
    {
        const GridEntity_Door* door = room.GetDoor(slot);
        // A challenge room's door keeps its own rule (the player's hearts), whatever the fight.
        if (door == nullptr || door->IsLocked() || door->TargetRoomType == ROOM_SECRET ||
            door->TargetRoomType == ROOM_SUPERSECRET || door->TargetRoomType == ROOM_CHALLENGE)
            continue;
        ++doors;
        if (!door->IsOpen())
            return false;
    }
    return doors > 0;
}

} // namespace MonsterRoomFight

class MonsterRoomFightTest : public InProcessGameTest
{
protected:
    void SetUp() override
    {
        if (std::getenv("DISPLAY") == nullptr)
            GTEST_SKIP() << "needs an X server: the tests run under xvfb-run";
        // A server of the test's own, so that no other test's window covers this one's pixels.
        const std::string display = GameWindow::StartOwnServer(m_server);
        ASSERT_FALSE(display.empty());
        m_oldDisplay = std::getenv("DISPLAY");
        setenv("DISPLAY", display.c_str(), 1);
        InProcessGameTest::SetUp();
    }
    void TearDown() override
    {
        InProcessGameTest::TearDown();
        if (!m_oldDisplay.empty())
            setenv("DISPLAY", m_oldDisplay.c_str(), 1);
        if (m_server > 0)
        {
            kill(m_server, SIGTERM);
            waitpid(m_server, nullptr, 0);
        }
    }

    // What the window shows, read from the X server as a screenshot tool reads it.
    std::vector<unsigned long> WindowPicture()
    {
        RunFrame();
        XSync(m_display, False);
        const Window window = glfwGetX11Window(ZIRK::Graphics::g_GraphicsManager.GetWindow());
        XWindowAttributes attributes = {};
        std::vector<unsigned long> pixels;
        if (XGetWindowAttributes(m_display, window, &attributes) == 0)
            return pixels;
        XImage* image = XGetImage(m_display, window, 0, 0, static_cast<unsigned>(attributes.width),
                                  static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
        if (image == nullptr)
            return pixels;
        for (int y = 0; y < attributes.height; ++y)
            for (int x = 0; x < attributes.width; ++x)
                pixels.push_back(XGetPixel(image, x, y));
        XDestroyImage(image);
        return pixels;
    }

    // Shoots the current room clear and waits for its doors to open.
    void ShootTheRoomClear()
    {
        using namespace MonsterRoomFight;
        Entity_Player* player = g_Game->GetPlayer(0);
        ASSERT_NE(player, nullptr);
        Room* room = g_Game->GetRoom();
        ASSERT_NE(room, nullptr);
        std::set<int> lanes;
        Entity* target = nullptr;
        Vector2 lane;
        int frame = 0;
        bool held = false;
        const Entity* lastTarget = nullptr;
        int onTarget = 0;
        for (; frame < kFrameBudget && !DoorKeepers(*room).empty(); ++frame)
        {
            if (target == nullptr || !target->Exists() || !target->CanShutDoors() || target->IsDead())
            {
                target = nullptr;
                for (Entity* keeper : DoorKeepers(*room))
                {
                    if (!keeper->IsDead())
                    {
                        target = keeper;
                        ASSERT_TRUE(FindLane(*room, lanes, lane, ShootingRange(target->Type)))
                            << "a free lane for type " << target->Type;
                        break;
                    }
                }
            }
            // The test hooks: the target is held in its lane at its last hit point, and the player
            // keeps its hearts and cannot be hurt while it stands in the lane's other end and fires
            // along it.
            if (target != nullptr)
            {
                target->HitPoints = std::min(target->HitPoints, kHookHealth);
                target->Position = lane;
                target->Velocity = Vector2();
                // An anchored monster is pulled back to its anchor: the anchor moves with it.
                if (auto* npc = dynamic_cast<Entity_NPC*>(target); npc != nullptr && IsAnchored(npc->Type))
                    npc->TargetPosition = lane;
            }
            player->Health.SetFullHearts();
            player->SetMinDamageCooldown(kShieldFrames);
            player->Position = lane - Vector2(ShootingRange(target != nullptr ? target->Type : 0), 0.0f);
            player->Velocity = Vector2();
            // A shelled monster holds its shell shut while hits keep coming: after a long fight
            // with one target the player holds fire until it opens, as a player would.
            onTarget = target == lastTarget ? onTarget + 1 : 0;
            lastTarget = target;
            const bool wait = onTarget > kPatientFrames && target != nullptr &&
                              target->HasEntityFlags(EntityFlag::NotTargetable);
            if (wait && held)
                SendKey(XK_Right, false);
            else if (!wait && (!held || frame % 10 == 0))
                SendKey(XK_Right, true);
            held = !wait;
            RunFrame();
            room = g_Game->GetRoom();
            ASSERT_NE(room, nullptr);
            ASSERT_EQ(room->GetType(), ROOM_DEFAULT) << "the fight stays in the room";
            ASSERT_FALSE(player->IsDead()) << "frame " << frame;
        }
        SendKey(XK_Right, false);
        ASSERT_TRUE(DoorKeepers(*room).empty()) << "type " << (target != nullptr ? target->Type : 0)
                                                << " still standing after " << frame << " frames";
        bool open = false;
        for (int settle = 0; settle < 120 && !open; ++settle)
        {
            RunFrame();
            open = DoorsOpen(*room);
        }
        EXPECT_TRUE(open) << "the doors open once the last monster is gone; " << StandingEnemies(*room);
        EXPECT_TRUE(room->IsClear());
    }

private:
    pid_t m_server = 0;
    std::string m_oldDisplay;
};
