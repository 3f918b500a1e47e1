#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <algorithm>
#include <limits>
#include <memory>
#include <vector>

#include "BenchResources.h"
#include "Filesys/FileManager.h"
#include "level/Level.h"
#include "room/RoomConfig.h"

namespace {

constexpr uint32_t kSeeds = 1000;

bool BuildFloor(Level& level, RoomConfig& config, uint32_t seed, int32_t stage)
{
    level.SetStage(stage, static_cast<int32_t>(seed & 1));
    level.SeedFloor(seed);
    RNG curseRoll = level.GetRNG();
    curseRoll.Next();
    FloorGenerationInputs inputs;
    return level.BuildFloor(curseRoll, config, inputs);
}

// One floor of the stage per seed i * 2654435761 for i = 1..1000, from the bundled rooms:
// the mean per floor, and the slowest seed's i with its time.
void BM_FloorGeneration(benchmark::State& state)
{
    const int32_t stage = static_cast<int32_t>(state.range(0));
    ZIRK::Filesys::g_FileManager.SetResourceRoot(BenchResources().c_str());
    RoomConfig config;
    config.LoadStages("stages.xml");
    auto level = std::make_unique<Level>();
    BuildFloor(*level, config, 1, stage);
    // Per seed the fastest of its runs, so that a preempted run does not name a seed slow.
    std::vector<double> fastest(kSeeds + 1, std::numeric_limits<double>::max());
    for (auto _ : state)
    {
        for (uint32_t i = 1; i <= kSeeds; ++i)
        {
            const uint32_t seed = i * 2654435761u;
            const auto start = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(BuildFloor(*level, config, seed, stage));
            const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
            fastest[i] = std::min(fastest[i], us);
        }
    }
    const auto slowest = std::max_element(fastest.begin() + 1, fastest.end());
    state.SetItemsProcessed(state.iterations() * kSeeds);
    // Seconds per floor: the rate of floors, inverted.
    state.counters["per_floor"] = benchmark::Counter(static_cast<double>(state.iterations() * kSeeds),
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["slowest_us"] = *slowest;
    // Seed i of the run is i * 2654435761 (mod 2^32).
    state.counters["slowest_i"] = static_cast<double>(slowest - fastest.begin());
}
BENCHMARK(BM_FloorGeneration)->DenseRange(1, 12)->Unit(benchmark::kMillisecond);

} // namespace
