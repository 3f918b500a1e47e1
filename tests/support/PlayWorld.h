#pragma once

#include <memory>

#include "BuildDir.h"
#include "Filesys/FileManager.h"
#include "animation/AnmCache.h"
#include "app/Game.h"
#include "app/GameRunHost.h"
#include "app/Manager.h"
#include "core/Run.h"
#include "entity/EntityConfig.h"
#include "level/RoomDescriptor.h"
#include "player/Entity_Player.h"
#include "room/Room.h"

// A headless run over the bundled content: a manager (for music and sounds), a game with its
// room of 15 by 9 cells described by a record of this fixture, and one player in it, answered
// for by the game's own run host (an earlier test's world may have left another).
class PlayWorld
{
public:
    PlayWorld()
    {
        ZIRK::Filesys::g_FileManager.Clear();
        ZIRK::Filesys::g_FileManager.SetResourceRoot((BuildDir() + "/resources/").c_str());
        m_config.Load("entities2.xml", false);
        m_manager = std::make_unique<::Manager>();
        g_Manager = m_manager.get();
        // The run steps as the Manager's game state steps it.
        m_manager->EnterGameState();
        // The manager installs its own empty store; the bundled one replaces it.
        SetEntityConfig(&m_config);
        m_game = std::make_unique<Game>();
        m_game->Load();
        g_Game = m_game.get();
        static GameRunHost gameHost;
        Run::Install(&gameHost);
        Room& room = GetRoom();
        room.SetGridSize(15, 9);
        room.SetDescriptor(&Descriptor);
        Player.Init(1, 0, 0, 1);
        Player.Position = ZIRK::Math::Vector2(320.0f, 280.0f);
        m_game->GetPlayerManager().AddPlayer(&Player);
    }
    ~PlayWorld()
    {
        m_game->GetPlayerManager().RemoveAllPlayers();
        g_Game = nullptr;
        m_game.reset();
        g_Manager = nullptr;
        m_manager.reset();
        g_AnmCache.Shutdown();
        SetEntityConfig(nullptr);
        ZIRK::Filesys::g_FileManager.Clear();
    }
    PlayWorld(const PlayWorld&) = delete;
    PlayWorld& operator=(const PlayWorld&) = delete;

    Game& GetGame() { return *m_game; }
    Room& GetRoom() { return *m_game->GetRoom(); }
    Level& GetLevel() { return m_game->GetLevel(); }
    ::Manager& GetManager() { return *m_manager; }

    RoomDescriptor Descriptor;
    Entity_Player Player;

private:
    EntityConfig m_config;
    std::unique_ptr<::Manager> m_manager;
    std::unique_ptr<Game> m_game;
};
