#include <benchmark/benchmark.h>

#include <memory>

#include "BenchResources.h"
#include "Filesys/FileManager.h"
#include "animation/AnmCache.h"
#include "app/Game.h"
#include "core/ids/EntityTypeIds.h"
#include "entity/EntityConfig.h"
#include "entity/PlayerConfig.h"
#include "items/ItemConfig.h"
#include "player/Entity_Player.h"
#include "player/PlayerManager.h"

namespace {

constexpr int32_t kItemsHeld = 100;

// A player whose whole statistics can be evaluated on request.
class EvaluatingPlayer : public Entity_Player
{
public:
    void EvaluateEverything()
    {
        Stats.CacheFlags = PlayerStats::kAllCacheFlags;
        EvaluateItems();
    }
};

// A headless game over the built resources with the bundled item catalogue, and its first
// player holding a hundred passive collectibles.
class InventoryBenchWorld
{
public:
    InventoryBenchWorld()
    {
        ZIRK::Filesys::g_FileManager.Clear();
        ZIRK::Filesys::g_FileManager.SetResourceRoot(BenchResources().c_str());
        m_config.Load("entities2.xml", false);
        SetEntityConfig(&m_config);
        PlayerConfig::Load("players.xml", false);
        m_items.LoadItems("items.xml", nullptr);
        m_items.LoadCostumes("costumes2.xml", nullptr);
        m_game = std::make_unique<Game>();
        g_Game = m_game.get();
        m_player.SetItemConfig(&m_items);
        m_player.Init(EntPlayer, 0, 0, 12345);
        m_game->GetPlayerManager().AddPlayer(&m_player);
        int32_t held = 0;
        for (const auto& item : m_items.GetCollectibles())
            if (item != nullptr && item->Type == ItemConfig::ITEM_PASSIVE && held < kItemsHeld && item->ID != m_spareId)
            {
                m_player.AddCollectible(item->ID, 0, true);
                ++held;
            }
    }
    ~InventoryBenchWorld()
    {
        m_game->GetPlayerManager().RemoveAllPlayers();
        g_Game = nullptr;
        m_game.reset();
        g_AnmCache.Shutdown();
        SetEntityConfig(nullptr);
        ZIRK::Filesys::g_FileManager.Clear();
    }

    EvaluatingPlayer& Player() { return m_player; }
    // A passive collectible the player does not hold yet.
    int32_t SpareId() const { return m_spareId; }

private:
    EntityConfig m_config;
    ItemConfig m_items;
    std::unique_ptr<Game> m_game;
    EvaluatingPlayer m_player;
    int32_t m_spareId = 1;
};

// One collectible taken by a player holding a hundred, then every statistic evaluated.
void BM_AddCollectibleThenEvaluate(benchmark::State& state)
{
    InventoryBenchWorld world;
    EvaluatingPlayer& player = world.Player();
    for (auto _ : state)
    {
        player.AddCollectible(world.SpareId(), 0, false);
        player.EvaluateEverything();
        state.PauseTiming();
        player.RemoveCollectible(world.SpareId());
        state.ResumeTiming();
    }
    state.counters["held"] = static_cast<double>(player.Inventory.CollectibleCount());
}
BENCHMARK(BM_AddCollectibleThenEvaluate)->Unit(benchmark::kMicrosecond);

} // namespace
