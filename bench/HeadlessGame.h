#pragma once

#include <cstdint>
#include <memory>

#include "BenchResources.h"
#include "Filesys/FileManager.h"
#include "Math/Random.h"
#include "animation/AnmCache.h"
#include "app/Game.h"
#include "entity/EntityConfig.h"
#include "room/Room.h"

// A game over the bundled content with no window, its room one screen of 15 x 9 cells and the
// random stream seeded: what the room benchmarks stand on.
class HeadlessGame
{
public:
    explicit HeadlessGame(uint32_t seed)
    {
        ZIRK::Filesys::g_FileManager.Clear();
        ZIRK::Filesys::g_FileManager.SetResourceRoot(BenchResources().c_str());
        m_config.Load("entities2.xml", false);
        SetEntityConfig(&m_config);
        m_game = std::make_unique<Game>();
        m_game->Load();
        g_Game = m_game.get();
        m_game->GetRoom()->SetGridSize(15, 9);
        SeedRandom(seed);
    }
    ~HeadlessGame()
    {
        g_Game = nullptr;
        m_game.reset();
        g_AnmCache.Shutdown();
        SetEntityConfig(nullptr);
        ZIRK::Filesys::g_FileManager.Clear();
    }
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    Game& Get() { return *m_game; }

private:
    EntityConfig m_config;
    std::unique_ptr<Game> m_game;
};
