#pragma once

#include <memory>

#include "BuildDir.h"
#include "Filesys/FileManager.h"
#include "Input/Manager.h"
#include "ScriptedInputPlatform.h"
#include "animation/AnmCache.h"
#include "kinds/EntityFactory.h"
#include "app/Game.h"
#include "entity/EntityConfig.h"
#include "entity/EntityList.h"
#include "entity/PlayerConfig.h"
#include "items/ItemConfig.h"
#include "player/Entity_Player.h"
#include "room/Room.h"

// The walking actions, as the scripted keyboard presses them.
enum WalkAction : int { Left = 0, Right = 1, Up = 2, Down = 3 };

// A headless game over the bundled content with the player records loaded, full-size item
// tables and the input manager on a scripted platform, its keyboard the players' device.
class PlayerWorld
{
public:
    PlayerWorld()
    {
        ZIRK::Filesys::g_FileManager.Clear();
        ZIRK::Filesys::g_FileManager.SetResourceRoot((BuildDir() + "/resources/").c_str());
        m_config.Load("entities2.xml", false);
        SetEntityConfig(&m_config);
        PlayerConfig::Load("players.xml", false);
        PlayerConfig::LoadBabies("babies.xml");
        ZIRK::Input::g_InputManager.SetInputPlatform(&m_platform);
        ZIRK::Input::g_InputManager.Init();
        ZIRK::Input::g_InputManager.StopDetection();
        m_game = std::make_unique<Game>();
        m_game->Load();
        m_game->GetPlayerManager().SetItemConfig(&m_items);
        g_Game = m_game.get();
    }
    ~PlayerWorld()
    {
        g_Game = nullptr;
        m_game.reset();
        ZIRK::Input::g_InputManager.Shutdown();
        g_AnmCache.Shutdown();
        SetEntityConfig(nullptr);
        ZIRK::Filesys::g_FileManager.Clear();
    }
    PlayerWorld(const PlayerWorld&) = delete;
    PlayerWorld& operator=(const PlayerWorld&) = delete;

    Game& GetGame() { return *m_game; }
    EntityList& List() { return *m_game->GetRoom()->GetEntities(); }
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
        auto player = std::make_unique<Entity_Player>();
        player->SetItemConfig(&m_items);
        player->Init(EntPlayer, variant, subtype, seed);
        return player;
    }

private:
    ScriptedInputPlatform m_platform;
    EntityConfig m_config;
    ItemConfig m_items;
    std::unique_ptr<Game> m_game;
};
