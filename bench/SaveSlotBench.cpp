/*
 * Times saving a completely filled slot to disk and loading it back. Both benchmarks use a file in
 * a temporary folder, removed at the end. Saving writes the same path again each time, while
 * loading reads a file saved once before the clock starts.
 */
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "Filesys/SaveDataManager.h"
#include "save/PersistentGameData.h"

namespace {

// A slot as full as play makes it: every flag set, every counter used, a large bestiary.
void FillSlot(PersistentGameData& data)
{
    PersistentGameData::Record& r = data.EditRecord();
    std::fill(std::begin(r.Achievements), std::end(r.Achievements), 1);
    std::fill(std::begin(r.Collectibles), std::end(r.Collectibles), 1);
    for (uint32_t& counter : r.Counters)
        counter = 1000;
    // Four kinds of 900 entries make 3,600. Keys step by 256, so monster 3 is stored under 768
    // with the value 3.
    for (uint32_t kind = 0; kind < 4; ++kind)
        for (uint32_t monster = 0; monster < 900; ++monster)
            r.Bestiary[kind][monster * 256] = monster;
}

std::string SlotFolder()
{
    // The process id keeps simultaneous runs apart. The closing slash is needed because callers
    // append the file name directly.
    const std::string folder = std::filesystem::temp_directory_path().string() + "/zirkbench-slot-" + std::to_string(getpid()) + "/";
    std::filesystem::create_directories(folder);
    return folder;
}

void BM_SaveFullSlot(benchmark::State& state)
{
    ZIRK::Filesys::g_SaveDataManager.Init();
    const std::string folder = SlotFolder();
    PersistentGameData data;
    FillSlot(data);
    data.LocalPath = folder + "persistentgamedata1.dat";
    for (auto _ : state)
        benchmark::DoNotOptimize(data.SaveLocal());
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_SaveFullSlot)->Unit(benchmark::kMicrosecond);

void BM_LoadFullSlot(benchmark::State& state)
{
    ZIRK::Filesys::g_SaveDataManager.Init();
    const std::string folder = SlotFolder();
    PersistentGameData data;
    FillSlot(data);
    data.LocalPath = folder + "persistentgamedata1.dat";
    data.SaveLocal();
    for (auto _ : state)
    {
        // A fresh object each time keeps earlier loads from affecting the result; its construction
        // and destruction are therefore timed too.
        PersistentGameData loaded;
        loaded.SetReadOnly(true);
        benchmark::DoNotOptimize(loaded.LoadFromDisk(data.LocalPath));
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_LoadFullSlot)->Unit(benchmark::kMicrosecond);

} // namespace
