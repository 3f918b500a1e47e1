/*
 * Times the item catalogue and the pools built on it, once for loading and once for drawing. Both
 * benchmarks fill a config first, then give its address to a pool and initialise that pool with
 * the same fixed seed.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "BenchResources.h"
#include "Filesys/FileManager.h"
#include "items/ItemConfig.h"
#include "items/ItemPool.h"

namespace {

std::string BundledPath(const char* name)
{
    return BenchResources() + name;
}

void LoadCatalogue(ItemConfig& config)
{
    config.LoadItems(BundledPath("items.xml").c_str(), nullptr);
    config.LoadCostumes(BundledPath("costumes2.xml").c_str(), nullptr);
    config.LoadPocketItems(BundledPath("pocketitems.xml").c_str(), false);
}

// Reading the four bundled item files: the catalogue and a run's pools.
void BM_LoadItemCatalogue(benchmark::State& state)
{
    ZIRK::Filesys::g_FileManager.Clear();
    for (auto _ : state)
    {
        // Config and pool live inside the loop, so building and destroying them counts in the
        // time. The config comes first, so it outlives the pool that was given its address.
        ItemConfig config;
        LoadCatalogue(config);
        ItemPool pool;
        pool.SetConfig(&config);
        pool.Init(12345, BundledPath("itempools.xml").c_str());
        benchmark::DoNotOptimize(pool.GetPool(0));
    }
}
BENCHMARK(BM_LoadItemCatalogue)->Unit(benchmark::kMillisecond);

// One treasure draw over the bundled catalogue, without removal so the pool never empties.
void BM_GetCollectible(benchmark::State& state)
{
    ZIRK::Filesys::g_FileManager.Clear();
    ItemConfig config;
    LoadCatalogue(config);
    ItemPool pool;
    pool.SetConfig(&config);
    pool.Init(12345, BundledPath("itempools.xml").c_str());
    uint32_t seed = 1;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(pool.GetCollectible(0, false, seed));
        // Unsigned arithmetic wraps at 32 bits, and no seed returns before 2^32 draws: 1 is
        // followed by 1015568748.
        seed = seed * 1664525u + 1013904223u;
        pool.ResetRoomBlacklist();
    }
}
BENCHMARK(BM_GetCollectible)->Unit(benchmark::kNanosecond);

} // namespace
