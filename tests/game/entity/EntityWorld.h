#pragma once

#include <memory>
#include <string>

#include "BuildDir.h"
#include "Filesys/FileManager.h"
#include "animation/AnmCache.h"
#include "kinds/EntityFactory.h"
#include "app/Game.h"
#include "app/GameRunHost.h"
#include "core/Run.h"
#include "entity/EntityConfig.h"
#include "entity/EntityList.h"
#include "room/Room.h"

// A headless game over the bundled content: the entity configuration store loaded from the
// built resource tree and installed, and a Game with its room, reachable through g_Game and
// answered for by the game's own run host (an earlier test's world may have left another).
class EntityWorld
{
public:
    EntityWorld()
    {
        ZIRK::Filesys::g_FileManager.Clear();
        ZIRK::Filesys::g_FileManager.SetResourceRoot((BuildDir() + "/resources/").c_str());
        m_config.Load("entities2.xml", false);
        m_config.LoadBossColors("bosscolors.xml");
        SetEntityConfig(&m_config);
        m_game = std::make_unique<Game>();
        m_game->Load();
        g_Game = m_game.get();
        static GameRunHost gameHost;
        Run::Install(&gameHost);
    }
    ~EntityWorld()
    {
        g_Game = nullptr;
        m_game.reset();
        // As the game's shutdown does: the sheets the entities preloaded go before the engine.
        g_AnmCache.Shutdown();
        SetEntityConfig(nullptr);
        ZIRK::Filesys::g_FileManager.Clear();
    }
    EntityWorld(const EntityWorld&) = delete;
    EntityWorld& operator=(const EntityWorld&) = delete;

    Game& GetGame() { return *m_game; }
    EntityFactory& Factory() { return *m_game->GetEntityFactory(); }
    EntityList& List() { return *m_game->GetRoom()->GetEntities(); }
    EntityConfig& Config() { return m_config; }

    Entity* Spawn(int32_t type, int32_t variant = 0, ZIRK::Math::Vector2 position = {}, Entity* spawner = nullptr,
                  int32_t subtype = 0)
    {
        return m_game->Spawn(type, variant, position, ZIRK::Math::Vector2(), spawner, subtype, ++m_seed);
    }
    void Step(int frames = 1)
    {
        for (int i = 0; i < frames; ++i)
            m_game->Update();
    }

private:
    EntityConfig m_config;
    std::unique_ptr<Game> m_game;
    uint32_t m_seed = 1000;
};
