#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "app/Game.h"
#include "app/Manager.h"
#include "core/RoomType.h"
#include "entity/EntityList.h"
#include "entity/Entity_NPC.h"
#include "Graphics/PC/Manager.h"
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
#define GLFW_EXPOSE_NATIVE_X11
#include <GLFW/glfw3.h>
#include <GLFW/glfw3native.h>

#include "InProcessGameTest.h"

namespace {

using ZIRK::Math::Vector2;

// One monster of each of the first families, added to the room's own.
constexpr int32_t kFamilies[][2] = {
    {13, 0}, {10, 0}, {40, 0}, {30, 0}, {35, 0}, {202, 0}, {11, 0}, {32, 0}, {15, 0}, {26, 0}, {12, 0},
};
// Rendered frames; the logic steps on every second one. Generous: a target may hide, regrow or
// come back as another monster before it falls for good.
constexpr int kFrameBudget = 8000;
// What the test hook leaves a target: one tear finishes it.
constexpr float kHookHealth = 1.0f;
// The test hook keeps the player out of harm's way this long after every frame.
constexpr int32_t kShieldFrames = 60;
// The regrowing shooter and the swinging anchor keep their anchors in their target positions.
constexpr int32_t kAnchoredShooter = 30;
constexpr int32_t kSwingingAnchor = 231;
// How far to the left of its target the player stands to shoot.
constexpr float kShootingRange = 110.0f;

// The monsters that keep the doors shut.
std::vector<Entity*> DoorKeepers(Room& room)
{
    std::vector<Entity*> keepers;
    for (Entity* entity : room.GetEntities()->GetUpdateList())
    {
        if (entity->Exists() && entity->CanShutDoors())
            keepers.push_back(entity);
    }
    return keepers;
}

// Whether the layout places a monster, so that the room is entered with its doors shut.
bool PlacesMonsters(const RoomConfig::Room& layout)
{
    for (const auto& spawn : layout.Spawns)
        for (const auto& entry : spawn.Entries)
            if (entry.Type >= 10 && entry.Type < 1000)
                return true;
    return false;
}

// Whether a narrow room leaves too few lanes of kShootingRange for every target.
bool IsNarrow(int32_t shape)
{
    return shape == ROOM_SHAPE_SMALL_NARROW_H || shape == ROOM_SHAPE_SMALL_NARROW_V ||
           shape == ROOM_SHAPE_TALL_NARROW || shape == ROOM_SHAPE_WIDE_NARROW;
}

// A normal room of the floor with monsters, not narrow and other than the one the run starts in,
// by a cell it covers: an L-shaped room's own index names the corner it leaves out.
int32_t NormalRoomIndex()
{
    Level& level = g_Game->GetLevel();
    for (int32_t slot = 0; slot < level.GetRoomCount(); ++slot)
    {
        const RoomDescriptor* room = level.GetRoomInSlot(slot);
        if (room != nullptr && room->Data != nullptr && room->Data->Type == ROOM_DEFAULT && !IsNarrow(room->Data->Shape) &&
            room->SafeGridIndex != level.GetStartingRoomIndex() && PlacesMonsters(*room->Data))
            return room->SafeGridIndex;
    }
    return -1;
}

// Whether a monster that never falls stands within reach of the line from one point to another:
// the fixed turret is invulnerable and soaks up every tear fired through it.
bool StandsInLine(Room& room, const Vector2& from, const Vector2& to)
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
// kShootingRange to its left. Each target gets its own cell so that no two stand together.
bool FindLane(Room& room, std::set<int>& used, Vector2& target)
{
    for (int index = 0; index < room.GetGridSize(); ++index)
    {
        const Vector2 at = room.GetGridPosition(index);
        const Vector2 shooter = at - Vector2(kShootingRange, 0.0f);
        if (used.count(index) != 0 || !room.IsPositionInRoom(at, 20.0f) || !room.IsPositionInRoom(shooter, 20.0f))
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
bool DoorsOpen(const Room& room)
{
    int doors = 0;
    for (int slot = 0; slot < 8; ++slot)
    {
        const GridEntity_Door* door = room.GetDoor(slot);
        if (door == nullptr || door->IsLocked() || door->TargetRoomType == ROOM_SECRET ||
            door->TargetRoomType == ROOM_SUPERSECRET)
            continue;
        ++doors;
        if (!door->IsOpen())
            return false;
    }
    return doors > 0;
}

// A normal room of the first floor, with one monster of each first family added, shot clear.
class MonsterRoomRunTest : public InProcessGameTest
{
protected:
    // Holds each monster that keeps the doors shut in a lane of its own and shoots it from the
    // lane's other end, until none is left or the frames run out.
    void ShootEveryKeeper(Room*& room, Entity_Player* player)
    {
        std::set<int> lanes;
        Entity* target = nullptr;
        Vector2 lane;
        int frame = 0;
        bool held = false;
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
                        ASSERT_TRUE(FindLane(*room, lanes, lane)) << "a free lane for type " << target->Type;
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
                // An anchored shooter is pulled back to its anchor: the anchor moves with it.
                auto* npc = dynamic_cast<Entity_NPC*>(target);
                if (npc != nullptr && (npc->Type == kAnchoredShooter || npc->Type == kSwingingAnchor))
                    npc->TargetPosition = lane;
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
            ASSERT_NE(room, nullptr);
            ASSERT_EQ(room->GetType(), ROOM_DEFAULT) << "the fight stays in the room";
            ASSERT_FALSE(player->IsDead()) << "frame " << frame;
        }
    }

    // Distinct colours in a grid of samples of what the X server shows in the game's window.
    int WindowColours()
    {
        Display* display = XOpenDisplay(nullptr);
        if (display == nullptr)
            return 0;
        XSync(display, False);
        const Window window = glfwGetX11Window(ZIRK::Graphics::g_GraphicsManager.GetWindow());
        XWindowAttributes attributes = {};
        std::set<unsigned long> colours;
        if (XGetWindowAttributes(display, window, &attributes) != 0)
        {
            XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                                      static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
            for (int y = 0; image != nullptr && y < attributes.height; y += 8)
                for (int x = 0; x < attributes.width; x += 8)
                    colours.insert(XGetPixel(image, x, y));
            if (image != nullptr)
                XDestroyImage(image);
        }
        XCloseDisplay(display);
        return static_cast<int>(colours.size());
    }
};

TEST_F(MonsterRoomRunTest, EachFirstFamilyFallsToThePlayersTearsAndTheClearedRoomOpensItsDoors)
{
    ASSERT_NO_FATAL_FAILURE(EnterTheRun());
    Entity_Player* player = g_Game->GetPlayer(0);
    const int32_t roomIndex = NormalRoomIndex();
    ASSERT_GE(roomIndex, 0) << "the first floor has a normal room besides the start";
    g_Game->ChangeRoom(roomIndex);
    Room* room = g_Game->GetRoom();
    ASSERT_NE(room, nullptr);
    ASSERT_EQ(room->GetType(), ROOM_DEFAULT);
    std::set<int32_t> kinds;
    for (const auto& family : kFamilies)
    {
        const Vector2 at = room->FindFreePickupSpawnPosition(room->GetCenterPos(), 40.0f, true);
        const uint32_t seed = 1000u + static_cast<uint32_t>(kinds.size());
        Entity* monster = g_Game->Spawn(family[0], family[1], at, Vector2(), nullptr, 0, seed);
        ASSERT_NE(monster, nullptr) << "type " << family[0];
        kinds.insert(family[0]);
    }
    for (int settle = 0; settle < 4; ++settle)
        RunFrame();
    ASSERT_FALSE(DoorKeepers(*room).empty());
    EXPECT_FALSE(DoorsOpen(*room)) << "the fight holds the doors shut";

    ASSERT_NO_FATAL_FAILURE(ShootEveryKeeper(room, player));
    SendKey(XK_Right, false);
    ASSERT_TRUE(DoorKeepers(*room).empty()) << "type " << DoorKeepers(*room).front()->Type << " still standing";
    bool open = false;
    for (int settle = 0; settle < 120 && !open; ++settle)
    {
        RunFrame();
        open = DoorsOpen(*room);
    }
    EXPECT_TRUE(open) << "the doors open once the last monster is gone";
    EXPECT_TRUE(room->IsClear());
}

// The later families' rooms of stages 5 to 12 carry these layout variants.
constexpr int32_t kLateRoomsFirst = 8800;
constexpr int32_t kLateRoomsLast = 8823;

// A room of the floor built from one of the later families' layouts; -1 when the floor has none.
int32_t LateFamilyRoomIndex()
{
    Level& level = g_Game->GetLevel();
    for (int32_t slot = 0; slot < level.GetRoomCount(); ++slot)
    {
        const RoomDescriptor* room = level.GetRoomInSlot(slot);
        if (room != nullptr && room->Data != nullptr && room->Data->Variant >= kLateRoomsFirst &&
            room->Data->Variant <= kLateRoomsLast && room->SafeGridIndex != level.GetStartingRoomIndex())
            return room->SafeGridIndex;
    }
    return -1;
}

// A generated floor of a later stage that places the later families: the player walks in,
// shoots them all dead, the doors open, and the window shows the room.
TEST_F(MonsterRoomRunTest, TheLaterFamiliesOfAGeneratedFloorFallAndTheirRoomOpens)
{
    ASSERT_NO_FATAL_FAILURE(EnterTheRun());
    Entity_Player* player = g_Game->GetPlayer(0);
    Level& level = g_Game->GetLevel();
    int32_t roomIndex = -1;
    for (int tries = 0; tries < 40 && roomIndex < 0; ++tries)
    {
        const int32_t stage = 5 + tries % 8;
        g_Game->GetSeeds().ForgetStageSeed(stage);
        level.SetStage(stage, 0);
        ASSERT_TRUE(level.Init());
        roomIndex = LateFamilyRoomIndex();
    }
    ASSERT_GE(roomIndex, 0) << "a later floor places one of the families' rooms";
    g_Game->ChangeRoom(roomIndex);
    Room* room = g_Game->GetRoom();
    ASSERT_NE(room, nullptr);
    for (int settle = 0; settle < 4; ++settle)
        RunFrame();
    std::set<int32_t> kinds;
    for (Entity* keeper : DoorKeepers(*room))
        kinds.insert(keeper->Type);
    ASSERT_FALSE(kinds.empty()) << "the room places its monsters";
    EXPECT_GE(*kinds.rbegin(), 222) << "a later family stands in the room";
    EXPECT_FALSE(DoorsOpen(*room)) << "the fight holds the doors shut";

    ASSERT_NO_FATAL_FAILURE(ShootEveryKeeper(room, player));
    SendKey(XK_Right, false);
    ASSERT_TRUE(DoorKeepers(*room).empty()) << "type " << DoorKeepers(*room).front()->Type << " still standing";
    bool open = false;
    for (int settle = 0; settle < 120 && !open; ++settle)
    {
        RunFrame();
        open = DoorsOpen(*room);
    }
    EXPECT_TRUE(open) << "the doors open once the last monster is gone";
    EXPECT_TRUE(room->IsClear());
    RunFrame();
    EXPECT_GT(WindowColours(), 8) << "the window shows the cleared room";
}

} // namespace
