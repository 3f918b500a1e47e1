#include <benchmark/benchmark.h>

#include <memory>

#include "BenchResources.h"
#include "Filesys/FileManager.h"
#include "animation/AnmCache.h"
#include "app/Game.h"
#include "core/ids/PickupIds.h"
#include "entity/EntityConfig.h"
#include "player/Entity_Player.h"
#include "player/PlayerManager.h"
#include "room/Room.h"

namespace {

using ZIRK::Math::Vector2;

constexpr int kPickups = 200;
constexpr int32_t kMagnet = CollectibleMagnetPull;

// The bundled content, a game with its first player holding the magnet, and 200 coins spread
// over the room; one logic step of the room pulls every coin.
void BM_PickupStepWithMagnet(benchmark::State& state)
{
    ZIRK::Filesys::g_FileManager.Clear();
    ZIRK::Filesys::g_FileManager.SetResourceRoot(BenchResources().c_str());
    EntityConfig config;
    config.Load("entities2.xml", false);
    SetEntityConfig(&config);
    auto game = std::make_unique<Game>();
    game->Load();
    g_Game = game.get();
    game->GetPlayerManager().Init(0, 7);
    Entity_Player* player = game->GetPlayerManager().GetPlayer(0);
    player->Position = Vector2(320, 280);
    player->Inventory.CollectibleNum[kMagnet] = 1;
    // Untouchable, so the coins gather round it instead of being collected and gone.
    player->SetEntityCollisionClass(EntityCollisionClass::None);
    Entity* last = nullptr;
    for (int i = 0; i < kPickups; ++i)
        last = game->Spawn(EntPickup, PickupCoin, Vector2(60.0f + static_cast<float>(i % 20) * 26.0f, 140.0f + static_cast<float>(i / 20) * 26.0f),
                    Vector2(), nullptr, CoinPenny, 1000u + static_cast<uint32_t>(i));
    Room& room = *game->GetRoom();
    room.Update();
    const Vector2 before = last != nullptr ? last->Position : Vector2();
    for (auto _ : state)
        room.Update();
    if (last == nullptr || last->Position == before || !last->Exists())
        state.SkipWithError("the coins did not stay and move towards the player");
    state.SetItemsProcessed(state.iterations() * kPickups);
    game->GetPlayerManager().RemoveAllPlayers();
    g_Game = nullptr;
    game.reset();
    g_AnmCache.Shutdown();
    SetEntityConfig(nullptr);
    ZIRK::Filesys::g_FileManager.Clear();
}
BENCHMARK(BM_PickupStepWithMagnet)->Unit(benchmark::kMicrosecond);

} // namespace
