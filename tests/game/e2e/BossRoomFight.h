#pragma once

#include <algorithm>
#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

#include "MonsterRoomFight.h"
#include "console/Console.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/PickupIds.h"
#include "grid/GridEntity.h"

// A boss of one type met in the boss room of a generated floor of its stage and beaten by the
// player's tears: the helpers and the fixture the boss window tests share.
namespace BossRoomFight {

using ZIRK::Math::Vector2;

inline constexpr int kSettleFrames = 240;
inline constexpr int kQuietFrames = 90;
// How far inside the room's top-left corner the player waits while the reward comes.
inline constexpr float kCornerInset = 30.0f;

struct BossCase
{
    const char* Stage;
    int32_t Type;
    // Runs of other seeds tried until a floor's boss room holds the type.
    int FloorTries;
    // Whether the room rules give this stage's boss an item as well as the way on.
    bool Item = true;
    // A bundled boss room put in the floor's boss room slot instead of the drawn one (a test hook
    // for bosses the choice gives rarely); 0 draws.
    int32_t Layout = 0;
    // The form the room must bring; -1 any.
    int32_t Variant = -1;
    // Whether the boss stands in a boss room of its own before the floor's last one (the last
    // stage's own boss, ahead of the floor's extra bosses).
    bool BeforeTheLast = false;
};

inline void PrintTo(const BossCase& c, std::ostream* os)
{
    *os << "stage " << c.Stage << ", type " << c.Type << ", variant " << c.Variant;
}

// The boss room of the current floor and the types its layout places; -1 without one.
inline int32_t BossRoomOf(std::vector<int32_t>& types)
{
    Level& level = g_Game->GetLevel();
    // A fixed floor may name a room of another kind as its last boss room: its one boss room then.
    bool named = false;
    for (int32_t slot = 0; slot < level.GetRoomCount(); ++slot)
    {
        const RoomDescriptor* room = level.GetRoomInSlot(slot);
        named = named || (room != nullptr && room->Data != nullptr && room->Data->Type == ROOM_BOSS &&
                          room->ListIndex == level.GetLastBossRoomListIndex());
    }
    for (int32_t slot = 0; slot < level.GetRoomCount(); ++slot)
    {
        const RoomDescriptor* room = level.GetRoomInSlot(slot);
        if (room == nullptr || room->Data == nullptr || room->Data->Type != ROOM_BOSS ||
            (named && room->ListIndex != level.GetLastBossRoomListIndex()))
            continue;
        for (const auto& spawn : room->Data->Spawns)
            for (const auto& entry : spawn.Entries)
                types.push_back(entry.Type);
        return room->SafeGridIndex;
    }
    return -1;
}

// The first boss room of the current floor whose layout places the type; -1 without one.
inline int32_t BossRoomHolding(int32_t type)
{
    Level& level = g_Game->GetLevel();
    for (int32_t slot = 0; slot < level.GetRoomCount(); ++slot)
    {
        const RoomDescriptor* room = level.GetRoomInSlot(slot);
        if (room == nullptr || room->Data == nullptr || room->Data->Type != ROOM_BOSS)
            continue;
        for (const auto& spawn : room->Data->Spawns)
            for (const auto& entry : spawn.Entries)
                if (entry.Type == type)
                    return room->SafeGridIndex;
    }
    return -1;
}

inline int32_t BossIdOfFloor()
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

inline std::vector<Entity_NPC*> Foes(Room& room)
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

// The foe to shoot: one that tears can hit and hurt now, else one they can hit, else the first.
inline Entity_NPC* Target(const std::vector<Entity_NPC*>& foes)
{
    Entity_NPC* hittable = nullptr;
    for (Entity_NPC* foe : foes)
    {
        if (foe->GetEntityCollisionClass() != EntityCollisionClass::All)
            continue;
        if (!foe->IsInvincible())
            return foe;
        hittable = hittable != nullptr ? hittable : foe;
    }
    return hittable != nullptr ? hittable : foes.front();
}

inline bool HasPickup(Room& room, int32_t variant)
{
    for (Entity* entity : room.GetEntities()->GetUpdateList())
    {
        if (entity->Exists() && entity->Type == EntPickup && entity->Variant == variant)
            return true;
    }
    return false;
}

// A floor's last room ends its chapter with a big chest or a trophy instead of a trap door.
inline bool HasChapterEnd(Room& room)
{
    return HasPickup(room, PickupBigChest) || HasPickup(room, PickupTrophy);
}

// What stands in the room, for a failure's message: type.variant(state) of each NPC there, marked
// "shuts" when it keeps the doors shut and "dead" when it died but was never removed.
inline std::string Standing(Room& room)
{
    std::string text;
    for (Entity* entity : room.GetEntities()->GetUpdateList())
    {
        auto* npc = dynamic_cast<Entity_NPC*>(entity);
        if (npc == nullptr || !npc->Exists())
            continue;
        text += " " + std::to_string(npc->Type) + "." + std::to_string(npc->Variant) + "(" + std::to_string(npc->State) + ")";
        text += npc->CanShutDoors() ? " shuts" : "";
        text += npc->IsDead() ? " dead" : "";
    }
    return text;
}

inline bool InBossRoom()
{
    const Room* room = g_Game->GetRoom();
    return room != nullptr && room->GetType() == ROOM_BOSS;
}

inline bool HasTrapDoor(Room& room)
{
    for (int32_t index = 0; index < room.GetGridSize(); ++index)
    {
        const GridEntity* grid = room.GetGridEntity(index);
        if (grid != nullptr && grid->GetType() == GridEntityType::TrapDoor)
            return true;
    }
    return false;
}

// The boss room's award as the room rules give it on this stage: an item and the way down, or the
// chapter's end.
// An item the player walked over while still shooting at a leftover foe counts as given.
inline bool HasBossAward(Room& room, bool item, bool itemTaken = false)
{
    return HasChapterEnd(room) || ((!item || itemTaken || HasPickup(room, PickupCollectible)) && HasTrapDoor(room));
}

} // namespace BossRoomFight

class BossRoomFightTest : public MonsterRoomFightTest
{
protected:
    // A floor of the stage, once its stage transition is over.
    void GoToStage(const char* stage)
    {
        g_Game->GetConsole().RunCommandText(std::string("stage ") + stage);
        // Waits count frames, never time, so a slow machine only takes longer.
        for (int wait = 0; wait < 600 && (g_Game->GetStageTransition().IsActive() ||
                                          g_Game->GetLevel().GetStage() != std::stoi(stage));
             ++wait)
            RunFrame();
    }

    // A floor of the stage with the layout in its boss room slot; that room's grid index, or -1.
    int32_t PlaceBossRoom(const BossRoomFight::BossCase& c)
    {
        GoToStage(c.Stage);
        const RoomConfig::Room* layout = nullptr;
        for (const RoomConfig::Room* found :
             g_Game->GetRoomConfig().GetRooms(0, ROOM_BOSS, 13, c.Layout, c.Layout, 0, 100, 0, -1))
            layout = found;
        Level& level = g_Game->GetLevel();
        for (int32_t slot = 0; layout != nullptr && slot < level.GetRoomCount(); ++slot)
        {
            RoomDescriptor* room = level.GetRoomInSlot(slot);
            // A floor of two boss rooms leaves the way down in the last one only.
            if (room == nullptr || room->Data == nullptr || room->Data->Type != ROOM_BOSS ||
                room->ListIndex != level.GetLastBossRoomListIndex())
                continue;
            room->Data = layout;
            return room->SafeGridIndex;
        }
        ADD_FAILURE() << "no boss room of stage " << c.Stage << " took layout " << c.Layout;
        return -1;
    }

    // Runs of other seeds until a floor of the stage puts the type in its boss room; that room's
    // grid index, or -1.
    int32_t FindBossRoom(const BossRoomFight::BossCase& c)
    {
        using namespace BossRoomFight;
        std::string seen;
        for (int attempt = 0; attempt < c.FloorTries; ++attempt)
        {
            // A run's seed fixes each floor's boss: a run of another seed draws again.
            if (attempt > 0)
            {
                g_Game->GetConsole().RunCommandText("restart");
                for (int frame = 0; frame < 30; ++frame)
                    RunFrame();
                WaitForControls();
            }
            g_Game->GetConsole().RunCommandText(std::string("stage ") + c.Stage);
            for (int frame = 0; frame < 30; ++frame)
                RunFrame();
            if (c.BeforeTheLast && BossRoomHolding(c.Type) >= 0)
                return BossRoomHolding(c.Type);
            std::vector<int32_t> types;
            const int32_t index = BossRoomOf(types);
            if (std::find(types.begin(), types.end(), c.Type) != types.end())
                return index;
            seen += " " + std::to_string(types.empty() ? 0 : types.front()) + "/" + std::to_string(BossIdOfFloor());
        }
        ADD_FAILURE() << "no floor of stage " << c.Stage << " put type " << c.Type << " in its boss room; seen:" << seen;
        return -1;
    }

    // Enters the boss room and shoots every foe dead (a test hook wears each down to its last hit
    // point); the room clears, leaves its reward and its trap door, and the window shows the change.
    void BeatTheBoss(const BossRoomFight::BossCase& c)
    {
        SCOPED_TRACE(std::string("stage ") + c.Stage + ", type " + std::to_string(c.Type));
        ASSERT_NO_FATAL_FAILURE(EnterTheBossRoom(c));
        ASSERT_NO_FATAL_FAILURE(ShootTheBossDown(c));
    }

    // The boss room of a floor of the case's stage, entered with its boss.
    void EnterTheBossRoom(const BossRoomFight::BossCase& c)
    {
        using namespace BossRoomFight;
        const int32_t bossRoom = c.Layout != 0 ? PlaceBossRoom(c) : FindBossRoom(c);
        ASSERT_GE(bossRoom, 0);
        // The way in is tried again should a step of the floor's entry take the player back out.
        for (int tries = 0; tries < 4 && !InBossRoom(); ++tries)
        {
            g_Game->ChangeRoom(bossRoom);
            for (int settle = 0; settle < 150 && !InBossRoom(); ++settle)
                RunFrame();
        }
        for (int settle = 0; settle < 4; ++settle)
            RunFrame();
        Room* room = g_Game->GetRoom();
        ASSERT_NE(room, nullptr);
        ASSERT_EQ(room->GetType(), ROOM_BOSS);
        const std::vector<Entity_NPC*> first = Foes(*room);
        ASSERT_TRUE(std::any_of(first.begin(), first.end(), [&c](const Entity_NPC* foe) {
            return foe->Type == c.Type && (c.Variant < 0 || foe->Variant == c.Variant);
        })) << "the boss came in with its room; standing:" << Standing(*room);
    }

    // Shoots every foe of the current boss room dead; the room clears, leaves its reward and its
    // trap door, and the window shows the change.
    void ShootTheBossDown(const BossRoomFight::BossCase& c)
    {
        using namespace BossRoomFight;
        using namespace MonsterRoomFight;
        Room* room = g_Game->GetRoom();
        ASSERT_NE(room, nullptr);
        const std::vector<unsigned long> fighting = WindowPicture();
        ASSERT_FALSE(fighting.empty()) << "the window can be read";

        Entity_Player* player = g_Game->GetPlayer(0);
        ASSERT_NE(player, nullptr);
        const int32_t heldBefore = player->Inventory.CollectibleCount();
        int frame = 0;
        KeySym held = 0;
        // A boss may split or leave foes behind as it dies: the fight ends once none has stood
        // for a while.
        int quiet = 0;
        for (; frame < kFrameBudget && quiet < kQuietFrames; ++frame)
        {
            const std::vector<Entity_NPC*> foes = Foes(*room);
            player->Health.SetFullHearts();
            player->SetMinDamageCooldown(kShieldFrames);
            if (foes.empty())
            {
                // Out of the way of the reward, which comes at the room's middle.
                player->Position = room->GetTopLeftPos() + Vector2(kCornerInset, kCornerInset);
                player->Velocity = Vector2();
                ++quiet;
                RunFrame();
                continue;
            }
            quiet = 0;
            const Entity_NPC* target = Target(foes);
            for (Entity_NPC* each : foes)
                each->HitPoints = std::min(each->HitPoints, kHookHealth);
            const bool fromLeft = target->Position.X - kShootingRange > room->GetTopLeftPos().X + 10.0f;
            const KeySym fire = fromLeft ? XK_Right : XK_Left;
            const Vector2 spot = target->Position + Vector2(fromLeft ? -kShootingRange : kShootingRange, 0.0f);
            player->Position = room->GetClampedPosition(spot, 10.0f);
            player->Velocity = Vector2();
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
        ASSERT_TRUE(Foes(*room).empty()) << "still standing after " << frame << " frames:" << Standing(*room);
        // A labyrinth floor counts as the next stage: its last boss room may leave the chapter's
        // end award, which holds no collectible.
        const bool item = c.Item && (g_Game->GetLevel().GetCurses() & Level::kCurseLabyrinth) == 0;
        bool done = false;
        for (int settle = 0; settle < kSettleFrames && !done; ++settle)
        {
            player->Health.SetFullHearts();
            player->Position = room->GetTopLeftPos() + Vector2(kCornerInset, kCornerInset);
            player->Velocity = Vector2();
            RunFrame();
            done = room->IsClear() && HasBossAward(*room, item, player->Inventory.CollectibleCount() > heldBefore);
        }
        EXPECT_TRUE(room->IsClear()) << "standing:" << Standing(*room);
        EXPECT_TRUE(HasBossAward(*room, item, player->Inventory.CollectibleCount() > heldBefore))
            << "item " << HasPickup(*room, PickupCollectible) << ", taken " << player->Inventory.CollectibleCount() - heldBefore
            << ", trap door " << HasTrapDoor(*room) << ", chapter end " << HasChapterEnd(*room) << ", curses "
            << g_Game->GetLevel().GetCurses();
        const std::vector<unsigned long> cleared = WindowPicture();
        ASSERT_EQ(cleared.size(), fighting.size());
        EXPECT_NE(cleared, fighting) << "the window shows the boss gone and its reward";
    }
};
