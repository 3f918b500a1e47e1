#include <benchmark/benchmark.h>

#include <memory>

#include "BenchResources.h"
#include "Filesys/FileManager.h"
#include "Math/Random.h"
#include "animation/AnmCache.h"
#include "app/Game.h"
#include "entity/EntityConfig.h"
#include "level/RoomDescriptor.h"
#include "room/Room.h"

namespace {

using ZIRK::Math::Vector2;

constexpr int kShapeBig = 8;
constexpr int kBigWidth = 26;
constexpr int kBigHeight = 14;
constexpr int kEntities = 500;

// The largest shape with a grid entity in every interior cell: id is the layout id.
RoomConfig::Room FullLayout(int id)
{
    RoomConfig::Room layout;
    layout.Type = 1;
    layout.Shape = kShapeBig;
    layout.Width = kBigWidth;
    layout.Height = kBigHeight;
    layout.Weight = 1.0f;
    layout.InitialWeight = 1.0f;
    layout.Flags = RoomConfig::Room::kFlagPlainGrid;
    for (int y = 0; y < kBigHeight; ++y)
    {
        for (int x = 0; x < kBigWidth; ++x)
        {
            RoomLayoutSpawn spawn;
            spawn.X = static_cast<int16_t>(x);
            spawn.Y = static_cast<int16_t>(y);
            spawn.AddEntry({id, 0, 0, 1.0f});
            layout.Spawns.push_back(spawn);
        }
    }
    layout.SpawnCount = static_cast<uint16_t>(layout.Spawns.size());
    return layout;
}

int GridEntityCount(const Room& room)
{
    int count = 0;
    for (int index = 0; index < Room::kMaxGridSize; ++index)
        count += room.GetGridEntity(index) != nullptr ? 1 : 0;
    return count;
}

// A game over the bundled entity records, so that the monsters spawned are monsters. The
// resource files go once the records are read: without a graphics manager no sheet is
// cached, and every sprite would decode its picture again, which a running game never does.
class BenchGame
{
public:
    BenchGame()
    {
        ZIRK::Filesys::g_FileManager.SetResourceRoot(BenchResources().c_str());
        m_config.Load("entities2.xml", false);
        SetEntityConfig(&m_config);
        ZIRK::Filesys::g_FileManager.Clear();
        m_game = std::make_unique<Game>();
        g_Game = m_game.get();
        SeedRandom(1);
    }
    ~BenchGame()
    {
        g_Game = nullptr;
        m_game.reset();
        g_AnmCache.Shutdown();
        SetEntityConfig(nullptr);
    }
    BenchGame(const BenchGame&) = delete;
    BenchGame& operator=(const BenchGame&) = delete;

    Game& Get() { return *m_game; }
    Room& GetRoom() { return *m_game->GetRoom(); }

private:
    EntityConfig m_config;
    std::unique_ptr<Game> m_game;
};

// Leaving and entering the largest room full of rocks: save, reset and build again.
void BM_RoomChangeFullGrid(benchmark::State& state)
{
    BenchGame game;
    const RoomConfig::Room layout = FullLayout(1000);
    RoomDescriptor descriptor;
    descriptor.Data = &layout;
    descriptor.SpawnSeed = 11;
    descriptor.DecorationSeed = 12;
    Room& room = game.GetRoom();
    room.Init(&layout, &descriptor);
    for (auto _ : state)
    {
        room.SaveState();
        benchmark::DoNotOptimize(room.Init(&layout, &descriptor));
    }
    state.counters["gridEntities"] = static_cast<double>(GridEntityCount(room));
}
BENCHMARK(BM_RoomChangeFullGrid)->Unit(benchmark::kMicrosecond);

// The largest room with all 448 cells holding a grid entity (walls and spikes) and 500
// monsters walking over the spikes.
void FillRoom(BenchGame& game, const RoomConfig::Room& layout, RoomDescriptor& descriptor)
{
    descriptor.Data = &layout;
    descriptor.SpawnSeed = 11;
    game.GetRoom().Init(&layout, &descriptor);
    for (int i = 0; i < kEntities; ++i)
    {
        const Vector2 position(60.0f + static_cast<float>(i % 26) * 40.0f + 20.0f,
                               140.0f + static_cast<float>(i / 26 % 14) * 40.0f + 20.0f);
        game.Get().Spawn(10, 0, position, Vector2(), nullptr, 0, 1 + static_cast<uint32_t>(i));
    }
}

void CountRoom(benchmark::State& state, Room& room)
{
    state.counters["entities"] = static_cast<double>(room.GetEntities()->GetRoomList().Count);
    state.counters["enemies"] = static_cast<double>(room.GetAliveEnemiesCount());
    state.counters["gridEntities"] = static_cast<double>(GridEntityCount(room));
}

// One game frame around that room (the room update and what the game does besides).
void BM_RoomUpdateFullGrid(benchmark::State& state)
{
    BenchGame game;
    const RoomConfig::Room layout = FullLayout(1930);
    RoomDescriptor descriptor;
    FillRoom(game, layout, descriptor);
    for (auto _ : state)
        game.Get().Update();
    CountRoom(state, game.GetRoom());
}
BENCHMARK(BM_RoomUpdateFullGrid)->Unit(benchmark::kMicrosecond);

// The room update alone over the same room.
void BM_RoomUpdateOnlyFullGrid(benchmark::State& state)
{
    BenchGame game;
    const RoomConfig::Room layout = FullLayout(1930);
    RoomDescriptor descriptor;
    FillRoom(game, layout, descriptor);
    for (auto _ : state)
        game.GetRoom().Update();
    CountRoom(state, game.GetRoom());
}
BENCHMARK(BM_RoomUpdateOnlyFullGrid)->Unit(benchmark::kMicrosecond);

} // namespace
