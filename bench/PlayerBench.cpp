/*
 * Times a player's update on its own and inside the whole game step with four players. Both
 * benchmarks build a PlayerBenchWorld, which points process-wide state (files, entity
 * configuration, input manager, g_Game) at itself, so one world must be gone before the next is
 * made. Its keyboard drives the players through their ControllerIndex, and each iteration first
 * puts them back where they started, so walking does not add up.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "BenchResources.h"
#include "Filesys/FileManager.h"
#include "Input/Manager.h"
#include "ScriptedInputPlatform.h"
#include "animation/AnmCache.h"
#include "app/Game.h"
#include "entity/EntityConfig.h"
#include "entity/EntityList.h"
#include "entity/PlayerConfig.h"
#include "items/ItemConfig.h"
#include "player/Entity_Player.h"
#include "player/PlayerManager.h"
#include "room/Room.h"

namespace {

using ZIRK::Math::Vector2;

enum { MoveRight = 1, MoveDown = 3 };

// A headless game over the built resources with the input manager on a scripted platform,
// its keyboard holding right and down.
class PlayerBenchWorld
{
public:
    PlayerBenchWorld()
    {
        ZIRK::Filesys::g_FileManager.Clear();
        ZIRK::Filesys::g_FileManager.SetResourceRoot(BenchResources().c_str());
        m_config.Load("entities2.xml", false);
        SetEntityConfig(&m_config);
        PlayerConfig::Load("players.xml", false);
        ZIRK::Input::g_InputManager.SetInputPlatform(&m_platform);
        ZIRK::Input::g_InputManager.Init();
        ZIRK::Input::g_InputManager.StopDetection();
        m_game = std::make_unique<Game>();
        g_Game = m_game.get();
        m_game->GetPlayerManager().SetItemConfig(&m_items);
        const int keyboard = ZIRK::Input::g_InputManager.GetDeviceIndexAt(0);
        ZIRK::Input::g_InputManager.SetActionValue(MoveRight, keyboard, 1.0f);
        ZIRK::Input::g_InputManager.SetActionValue(MoveDown, keyboard, 1.0f);
    }
    // g_Game is cleared first so that it never points at a dying game; the game then goes while
    // the entity configuration and input platform are still set, as those members outlive this
    // body.
    ~PlayerBenchWorld()
    {
        g_Game = nullptr;
        m_game.reset();
        ZIRK::Input::g_InputManager.Shutdown();
        g_AnmCache.Shutdown();
        SetEntityConfig(nullptr);
        ZIRK::Filesys::g_FileManager.Clear();
    }

    Game& GetGame() { return *m_game; }
    const ItemConfig& Items() const { return m_items; }
    int Keyboard() const { return ZIRK::Input::g_InputManager.GetDeviceIndexAt(0); }

private:
    ScriptedInputPlatform m_platform;
    EntityConfig m_config;
    ItemConfig m_items;
    std::unique_ptr<Game> m_game;
};

// One update of a walking player, outside any room list.
void BM_PlayerUpdate(benchmark::State& state)
{
    // Declared before the player, so the item catalogue the player was given is destroyed after
    // it.
    PlayerBenchWorld world;
    Entity_Player player;
    player.SetItemConfig(&world.Items());
    player.Init(EntPlayer, 0, 0, 12345);
    player.ControllerIndex = world.Keyboard();
    for (auto _ : state)
    {
        player.Position = Vector2(320, 280);
        player.Update();
        benchmark::DoNotOptimize(player.Velocity);
    }
}
BENCHMARK(BM_PlayerUpdate);

// The whole logic step of a room holding the main player and three more.
void BM_LogicStepFourPlayers(benchmark::State& state)
{
    // Made before the world, so that the room lets go of them before they go.
    std::vector<std::unique_ptr<Entity_Player>> others;
    PlayerBenchWorld world;
    PlayerManager& players = world.GetGame().GetPlayerManager();
    players.Init(0, 777);
    for (int i = 0; i < 3; ++i)
    {
        auto player = std::make_unique<Entity_Player>();
        player->SetItemConfig(&world.Items());
        player->Init(EntPlayer, 0, i + 1, 900 + static_cast<uint32_t>(i));
        players.AddPlayer(player.get());
        world.GetGame().GetRoom()->GetEntities()->Add(player.get());
        // Moving the unique_ptr hands over ownership but leaves the player at its address, so the
        // pointers given to the manager and the room stay good.
        others.push_back(std::move(player));
    }
    for (int32_t i = 0; i < players.GetNumPlayers(); ++i)
        players.GetPlayerAt(i)->ControllerIndex = world.Keyboard();
    for (auto _ : state)
    {
        // Spreads the four along one row, at x = 200, 280, 360 and 440.
        for (int32_t i = 0; i < players.GetNumPlayers(); ++i)
            players.GetPlayerAt(i)->Position = Vector2(200.0f + 80.0f * static_cast<float>(i), 280);
        world.GetGame().Update();
    }
    // The manager must drop its pointers while the players still exist.
    players.RemoveAllPlayers();
}
BENCHMARK(BM_LogicStepFourPlayers);

} // namespace
