#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "BenchResources.h"
#include "Filesys/FileManager.h"
#include "room/RoomConfig.h"

namespace {

// The bundled stage set with the most bytes, by its StageID.
StageID LargestStage(RoomConfig& config, uint64_t& bytes)
{
    StageID largest = 0;
    bytes = 0;
    for (StageID id = 0; id < kStageIDCount; ++id)
    {
        const std::string path = BenchResources() + config.GetStage(id)->GetRoomFilePath();
        std::error_code failure;
        const uint64_t size = std::filesystem::file_size(path, failure);
        if (!failure && size > bytes)
        {
            bytes = size;
            largest = id;
        }
    }
    return largest;
}

void LoadBundledStages(RoomConfig& config)
{
    ZIRK::Filesys::g_FileManager.SetResourceRoot(BenchResources().c_str());
    config.LoadStages("stages.xml");
}

// Reading the largest bundled stage room file, bytes per second over its size.
void BM_LoadLargestStageFile(benchmark::State& state)
{
    RoomConfig config;
    LoadBundledStages(config);
    uint64_t bytes = 0;
    const StageID stage = LargestStage(config, bytes);
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(config.LoadStage(stage));
        // A reload keeps the replaced layouts until the run ends; end it outside the clock.
        state.PauseTiming();
        config.ResetRoomWeights();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
    state.counters["rooms"] = config.GetStage(stage)->RoomCount;
}
BENCHMARK(BM_LoadLargestStageFile)->Unit(benchmark::kMillisecond);

// One pick among a chapter's ordinary rooms of one shape, as the floor generator asks.
void BM_GetRandomRoom(benchmark::State& state)
{
    RoomConfig config;
    LoadBundledStages(config);
    config.LoadStage(4);
    uint32_t seed = 1;
    for (auto _ : state)
    {
        seed = seed * 1664525u + 1013904223u;
        benchmark::DoNotOptimize(config.GetRandomRoom(seed, false, 4, 1, 1, 0, -1, 1, 5, 0x0F, -1));
    }
}
BENCHMARK(BM_GetRandomRoom)->Unit(benchmark::kNanosecond);

} // namespace
