#pragma once

#include <memory>

#include "FloorWorld.h"
#include "Filesys/FileManager.h"
#include "Input/Manager.h"
#include "ScriptedInputPlatform.h"
#include "core/ids/EntityTypeIds.h"
#include "entity/EntityList.h"
#include "entity/PlayerConfig.h"
#include "items/ItemConfig.h"
#include "level/Level.h"
#include "player/Entity_Player.h"
#include "player/PlayerManager.h"
#include "familiars/Entity_Familiar.h"
#include "room/Room.h"
#include "room/RoomTransition.h"
#include "room/RunningGame.h"

// A test's player dies before the room: its familiars there let go of it and leave first, so
// none asks for it as the room goes.
inline void ReleaseFamiliarsOf(Entity_Player& player)
{
    Room* room = Running().CurrentRoom();
    if (room == nullptr)
        return;
    // A familiar made this frame stands in the update list until the room's next purge.
    for (Entity* entity : room->GetEntities()->GetUpdateList())
    {
        Entity_Familiar* familiar = Entity_Familiar::From(entity);
        if (familiar == nullptr || familiar->GetPlayer() != &player)
            continue;
        familiar->Remove();
        familiar->SetPlayer(nullptr);
    }
}

// A player a test makes, who takes its familiars with it when it goes.
class TestPlayer : public Entity_Player
{
public:
    ~TestPlayer() override { ReleaseFamiliarsOf(*this); }
};

// The walking actions, as the scripted keyboard presses them.
enum WalkAction : int { Left = 0, Right = 1, Up = 2, Down = 3 };

// The floors' headless run over the bundled content with an empty room, the player records
// loaded, full-size item tables and the input manager on a scripted platform, its keyboard the
// players' device.
class PlayerWorld
{
public:
    PlayerWorld() : m_floor(FloorWorld::Start::EmptyRoom)
    {
        PlayerConfig::Load("players.xml", false);
        PlayerConfig::LoadBabies("babies.xml");
        ZIRK::Input::g_InputManager.SetInputPlatform(&m_platform);
        ZIRK::Input::g_InputManager.Init();
        ZIRK::Input::g_InputManager.StopDetection();
        m_floor.GetPlayerManager().SetItemConfig(&m_items);
    }
    ~PlayerWorld() { ZIRK::Input::g_InputManager.Shutdown(); }
    PlayerWorld(const PlayerWorld&) = delete;
    PlayerWorld& operator=(const PlayerWorld&) = delete;

    // The run around the room: its spawns, players, clock and level.
    FloorWorld& GetFloor() { return m_floor; }
    EntityList& List() { return *m_floor.GetRoom().GetEntities(); }
    const ItemConfig& Items() const { return m_items; }
    // The keyboard: the device of the first player.
    int Keyboard() const { return ZIRK::Input::g_InputManager.GetDeviceIndexAt(0); }
    void Press(int action, float value = 1.0f)
    {
        ZIRK::Input::g_InputManager.SetActionValue(action, Keyboard(), value);
    }

    // A player made as the manager makes the first one, outside any room list.
    std::unique_ptr<Entity_Player> MakePlayer(int32_t variant, int32_t subtype, uint32_t seed)
    {
        std::unique_ptr<Entity_Player> player = std::make_unique<TestPlayer>();
        player->SetItemConfig(&m_items);
        player->Init(EntPlayer, variant, subtype, seed);
        return player;
    }

private:
    ScriptedInputPlatform m_platform;
    // Outlives the run, whose players read it to the end.
    ItemConfig m_items;
    FloorWorld m_floor;
};
