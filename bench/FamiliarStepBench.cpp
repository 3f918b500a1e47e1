#include <benchmark/benchmark.h>

#include <iterator>
#include <memory>

#include "BenchResources.h"
#include "Filesys/FileManager.h"
#include "animation/AnmCache.h"
#include "app/Game.h"
#include "core/ids/EntityTypeIds.h"
#include "entity/EntityConfig.h"
#include "familiars/Entity_Familiar.h"
#include "player/Entity_Player.h"
#include "player/PlayerManager.h"
#include "room/Room.h"

namespace {

using ZIRK::Math::Vector2;

// The familiar pool's worth: 64.
constexpr int kFamiliars = 64;
// A mix of the common kinds: shooting followers, plain followers, orbitals of three layers,
// delayed trailers and a wanderer, cycled.
constexpr int32_t kMix[] = {1, 26, 32, 30, 31, 98, 17, 45};

// The bundled content, a game with its first player shooting right, and 64 familiars around it;
// one logic step of the room moves and fires them all.
void BM_FamiliarStep(benchmark::State& state)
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
    player->SetEntityCollisionClass(EntityCollisionClass::None);
    Entity* last = nullptr;
    for (int i = 0; i < kFamiliars; ++i)
    {
        const Vector2 spot(100.0f + static_cast<float>(i % 16) * 25.0f, 180.0f + static_cast<float>(i / 16) * 40.0f);
        last = game->Spawn(EntFamiliar, kMix[i % std::size(kMix)], spot, Vector2(), nullptr, 0,
                           2000u + static_cast<uint32_t>(i));
    }
    Room& room = *game->GetRoom();
    for (int warm = 0; warm < 10; ++warm)
        room.Update();
    const Vector2 before = last != nullptr ? last->Position : Vector2();
    for (auto _ : state)
        room.Update();
    if (last == nullptr || !last->Exists() || last->Position == before)
        state.SkipWithError("the familiars did not stay and move");
    state.SetItemsProcessed(state.iterations() * kFamiliars);
    game->GetPlayerManager().RemoveAllPlayers();
    g_Game = nullptr;
    game.reset();
    g_AnmCache.Shutdown();
    SetEntityConfig(nullptr);
    ZIRK::Filesys::g_FileManager.Clear();
}
BENCHMARK(BM_FamiliarStep)->Unit(benchmark::kMicrosecond);

} // namespace
