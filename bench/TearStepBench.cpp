/*
 * Times a game update with a chosen number of tears flying among monsters and rocks. The entity
 * records are loaded and registered before the game is created, then the room is built and filled,
 * and a few untimed updates follow. Each measured iteration puts the tears back to fixed places
 * and speeds before updating, so the load stays comparable from one step to the next.
 */
#include <benchmark/benchmark.h>

#include <memory>

#include "AllocationCounter.h"
#include "BenchResources.h"
#include "Filesys/FileManager.h"
#include "Math/Random.h"
#include "animation/AnmCache.h"
#include "app/Game.h"
#include "core/ids/EntityTypeIds.h"
#include "entity/EntityConfig.h"
#include "entity/EntityList.h"
#include "level/RoomDescriptor.h"
#include "room/Room.h"
#include "weapons/Entity_Tear.h"

namespace {

using ZIRK::Math::Vector2;

constexpr int kRockLayoutId = 1000;
constexpr int kMonsters = 50;
constexpr int kWidth = 13;
constexpr int kHeight = 7;
constexpr int kWarmSteps = 4;

// The one-screen room with a row of rocks along its top and its bottom.
RoomConfig::Room RockRows()
{
    RoomConfig::Room layout;
    layout.Type = 1;
    layout.Shape = 1;
    layout.Width = kWidth;
    layout.Height = kHeight;
    layout.Weight = 1.0f;
    layout.InitialWeight = 1.0f;
    layout.Flags = RoomConfig::Room::kFlagPlainGrid;
    // Thirteen columns with rocks at rows 0 and 6 give 26 spawns, leaving the five rows between
    // them open.
    for (int x = 0; x < kWidth; ++x)
        for (int y : {0, kHeight - 1})
        {
            RoomLayoutSpawn spawn;
            spawn.X = static_cast<int16_t>(x);
            spawn.Y = static_cast<int16_t>(y);
            spawn.AddEntry({kRockLayoutId, 0, 0, 1.0f});
            layout.Spawns.push_back(spawn);
        }
    layout.SpawnCount = static_cast<uint16_t>(layout.Spawns.size());
    return layout;
}

// One logic step of a room with 50 monsters, its rocks and range(0) live tears circling in
// it; the tears are put back each step, so the count stays.
void BM_TearStep(benchmark::State& state)
{
    ZIRK::Filesys::g_FileManager.SetResourceRoot(BenchResources().c_str());
    EntityConfig config;
    config.Load("entities2.xml", false);
    // The registered pointer refers to a local, so it has to be withdrawn before this function
    // returns.
    SetEntityConfig(&config);
    auto game = std::make_unique<Game>();
    g_Game = game.get();
    SeedRandom(1);
    const RoomConfig::Room layout = RockRows();
    RoomDescriptor descriptor;
    descriptor.Data = &layout;
    descriptor.SpawnSeed = 11;
    game->GetRoom()->Init(&layout, &descriptor);
    // Five rows of ten monsters: number 23 stands at x = 100 + 3 * 44 = 232 and y = 200 + 2 * 40 =
    // 280. The last argument differs for each one, from 1 to 50.
    for (int i = 0; i < kMonsters; ++i)
        game->Spawn(10, 0, Vector2(100.0f + static_cast<float>(i % 10) * 44.0f, 200.0f + static_cast<float>(i / 10) * 40.0f),
                    Vector2(), nullptr, 0, 1 + static_cast<uint32_t>(i));
    const int tears = static_cast<int>(state.range(0));
    // The array length is the upper limit for range(0); a larger Arg needs a larger array.
    Entity_Tear* live[512] = {};
    for (int i = 0; i < tears; ++i)
        live[i] = static_cast<Entity_Tear*>(game->Spawn(EntTear, 0, Vector2(), Vector2(), nullptr, 0, 100 + i));
    // Lays the tears out in rows of 32: tear 40 is in column 8 of row 1, at (200, 192). Angles
    // advance by 37 for each tear, so neighbours fly apart, all at speed 4.
    auto placeTears = [&]() {
        for (int i = 0; i < tears; ++i)
            if (live[i] != nullptr)
            {
                live[i]->Position = Vector2(80.0f + static_cast<float>(i % 32) * 15.0f,
                                            180.0f + static_cast<float>(i / 32) * 12.0f);
                live[i]->Velocity = Vector2::FromAngle(static_cast<float>(i) * 37.0f) * 4.0f;
            }
    };
    // Work that happens only in the first updates after spawning stays out of the measurement.
    for (int i = 0; i < kWarmSteps; ++i)
    {
        placeTears();
        game->Update();
    }
    uint64_t allocations = 0;
    for (auto _ : state)
    {
        placeTears();
        // Counting covers the update alone, whereas the time also includes placing the tears.
        AllocationCounter::Start();
        game->Update();
        allocations += AllocationCounter::Stop();
    }
    // This is the sum over all iterations, not a mean for one step as in RoomRenderBench.
    state.counters["allocations"] = static_cast<double>(allocations);
    state.counters["entities"] = static_cast<double>(game->GetRoom()->GetEntities()->GetRoomList().Count);
    // The global is cleared first so that it does not point at a destroyed game. The entity
    // records stay registered until the game and the animation cache are gone.
    g_Game = nullptr;
    game.reset();
    g_AnmCache.Shutdown();
    SetEntityConfig(nullptr);
}
// The two sizes fill 4 and 16 rows of the tear layout.
BENCHMARK(BM_TearStep)->Arg(128)->Arg(512)->Unit(benchmark::kMicrosecond);

} // namespace
