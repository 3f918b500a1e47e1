/*
 * Measures spawning, updating and querying of the entity list on a headless game with a
 * four-record configuration. Each benchmark builds its own BenchWorld, which installs the global
 * game and configuration and takes them down again, so two must not be alive at once. The spawn
 * benchmarks warm up first, then count allocations over the timed loop. The update benchmark owns
 * its entities itself, while the query benchmarks fill the room through the game's spawning.
 */
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "AllocationCounter.h"
#include "Math/RNG.h"
#include "kinds/EntityFactory.h"
#include "app/Game.h"
#include "core/ContentXmlDocument.h"
#include "entity/EntityConfig.h"
#include "entity/EntityList.h"
#include "entity/Entity_Dummy.h"
#include "room/Room.h"

namespace {

using ZIRK::Math::Vector2;

constexpr const char* kEntities = R"(<entities version="5">
    <entity id="2" collisionRadius="6" friction="1" numGridCollisionPoints="4" />
    <entity id="9" collisionRadius="5" friction="1" numGridCollisionPoints="4" />
    <entity id="10" collisionRadius="8" friction="0.9" baseHP="4" numGridCollisionPoints="8" />
    <entity id="1000" variant="15" collisionRadius="1" friction="1" gridCollision="none" />
</entities>)";

// A headless game with a small configuration, installed for the duration of a benchmark.
class BenchWorld
{
public:
    BenchWorld()
    {
        ContentXmlDocument document;
        document.Parse("bench.xml", kEntities, std::strlen(kEntities));
        m_config.Read(document, "bench.xml", false);
        // The configuration is filled and installed before the game is built, and the global keeps
        // a pointer to the member, so this object must outlive that use.
        SetEntityConfig(&m_config);
        m_game = std::make_unique<Game>();
        g_Game = m_game.get();
    }
    ~BenchWorld()
    {
        g_Game = nullptr;
        // The game goes while its configuration is still installed; only then is the global
        // pointer to it cleared.
        m_game.reset();
        SetEntityConfig(nullptr);
    }

    Entity* Spawn(int32_t type, int32_t variant, const Vector2& position)
    {
        // The seed is incremented before use, so the first spawn gets 2 and successive spawns get
        // different seeds.
        return m_game->Spawn(type, variant, position, Vector2(1, 0), nullptr, 0, ++m_seed);
    }
    EntityList& List() { return *m_game->GetRoom()->GetEntities(); }

private:
    EntityConfig m_config;
    std::unique_ptr<Game> m_game;
    uint32_t m_seed = 1;
};

Vector2 RandomPosition(RNG& rng)
{
    // Two draws of 0.5 give (300, 260).
    return Vector2(40.0f + rng.RandomFloat() * 520.0f, 120.0f + rng.RandomFloat() * 280.0f);
}

// Every spawn takes back a live entity of a full pool.
void BM_SpawnThroughFullPools(benchmark::State& state)
{
    BenchWorld world;
    for (int i = 0; i < 1024; ++i)
        world.Spawn(1000, 15, Vector2(100, 200));
    // One more of each warms the reuse path (its warning sets up the log once).
    for (int i = 0; i < 129; ++i)
        world.Spawn(2, 0, Vector2(100, 200));
    world.Spawn(1000, 15, Vector2(100, 200));
    // Counting starts after the warm-up, and the counter reports the total for the run, not a
    // per-iteration average, so even a single allocation shows.
    AllocationCounter::Start();
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(world.Spawn(2, 0, Vector2(120, 220)));
        benchmark::DoNotOptimize(world.Spawn(1000, 15, Vector2(120, 220)));
    }
    const uint64_t allocations = AllocationCounter::Stop();
    state.SetItemsProcessed(state.iterations() * 2);
    state.counters["allocations"] = static_cast<double>(allocations);
}
BENCHMARK(BM_SpawnThroughFullPools);

// Spawning into free slots and removing again, with the room update dropping the removed.
void BM_SpawnAndRemoveChurn(benchmark::State& state)
{
    BenchWorld world;
    std::vector<Entity*> live;
    // Room for a whole batch up front, so the pushes below never allocate inside the counted loop;
    // clear() keeps that capacity.
    live.reserve(64);
    world.Spawn(9, 0, Vector2(100, 200))->Remove();
    world.List().Update();
    AllocationCounter::Start();
    for (auto _ : state)
    {
        for (int i = 0; i < 64; ++i)
            live.push_back(world.Spawn(9, 0, Vector2(100.0f + i, 200)));
        for (Entity* entity : live)
            entity->Remove();
        live.clear();
        world.List().Update();
    }
    const uint64_t allocations = AllocationCounter::Stop();
    state.SetItemsProcessed(state.iterations() * 64);
    state.counters["allocations"] = static_cast<double>(allocations);
}
BENCHMARK(BM_SpawnAndRemoveChurn);

void BM_EntityListUpdate500Dummies(benchmark::State& state)
{
    BenchWorld world;
    RNG rng;
    std::vector<std::unique_ptr<Entity_Dummy>> dummies;
    for (int i = 0; i < 500; ++i)
    {
        auto dummy = std::make_unique<Entity_Dummy>();
        dummy->Init(10, 0, 0, static_cast<uint32_t>(i + 1));
        dummy->Position = RandomPosition(rng);
        // The list gets a raw pointer while the vector keeps ownership.
        world.List().Add(dummy.get());
        dummies.push_back(std::move(dummy));
    }
    for (auto _ : state)
    {
        // Velocities are replaced, not added to, so speeds stay bounded however many iterations
        // run; these random draws are part of the measured time.
        for (auto& dummy : dummies)
            dummy->Velocity = Vector2(rng.RandomFloat() - 0.5f, rng.RandomFloat() - 0.5f);
        world.List().Update();
    }
    state.SetItemsProcessed(state.iterations() * 500);
    for (auto& dummy : dummies)
        dummy->Remove();
    // The dummies are destroyed before the world, being declared after it, so the list has to drop
    // its pointers to them here.
    world.List().Update();
}
BENCHMARK(BM_EntityListUpdate500Dummies)->Unit(benchmark::kMicrosecond);

void Populate(BenchWorld& world, int npcs)
{
    RNG rng;
    for (int i = 0; i < npcs; ++i)
        world.Spawn(10, 0, RandomPosition(rng));
    world.List().Update();
}

void BM_QueryRadius(benchmark::State& state)
{
    BenchWorld world;
    Populate(world, 500);
    RNG rng;
    size_t found = 0;
    for (auto _ : state)
    {
        // Without this a repeated query could be answered from earlier results instead of
        // searching.
        world.List().ClearQueryCache();
        found += world.List().QueryRadius(RandomPosition(rng), 60.0f, 0x7F).Count;
    }
    state.counters["found"] = benchmark::Counter(static_cast<double>(found), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_QueryRadius);

void BM_QueryType(benchmark::State& state)
{
    BenchWorld world;
    Populate(world, 500);
    const bool useCache = state.range(0) != 0;
    for (auto _ : state)
    {
        // Argument 0 empties the cache and also queries without it; argument 1 leaves it in place,
        // and no list update comes between the iterations.
        if (!useCache)
            world.List().ClearQueryCache();
        benchmark::DoNotOptimize(world.List().QueryType(10, -1, -1, useCache, false).Count);
    }
}
BENCHMARK(BM_QueryType)->Arg(0)->Arg(1)->ArgNames({"cached"});

} // namespace
