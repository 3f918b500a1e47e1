// The frame pacer's own cost and steadiness with the real clock and sleep, the loop's work
// stood in for by a sleep (a frame mostly waits on the renderer's threads): the process CPU of
// a pass is then what the wait spins, and the counters say how many passes ran past the 1/60 s
// and by how much. Vertical sync is off, so every pass is waited out.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <vector>

#include "Platform/Clock.h"
#include "app/FramePacer.h"

namespace {

double ReadSeconds()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

void BM_FramePacerWait(benchmark::State& state)
{
    const double workSeconds = static_cast<double>(state.range(0)) / 1000.0;
    FramePacer pacer(&ReadSeconds, &ZIRK::Platform::SleepSeconds);
    std::vector<double> overruns;
    overruns.reserve(static_cast<size_t>(state.max_iterations));
    double previous = 0.0;
    for (auto _ : state)
    {
        pacer.BeginFrame();
        ZIRK::Platform::SleepSeconds(workSeconds);
        pacer.EndFrame(false, false);
        const double now = ReadSeconds();
        if (previous > 0.0)
            overruns.push_back(now - previous - FramePacer::kFrameSeconds);
        previous = now;
    }
    std::sort(overruns.begin(), overruns.end());
    const auto share = [&](double beyond) {
        const auto late = std::count_if(overruns.begin(), overruns.end(), [&](double o) { return o > beyond; });
        return 100.0 * static_cast<double>(late) / static_cast<double>(std::max<size_t>(overruns.size(), 1));
    };
    state.counters["% late >0.1ms"] = share(0.0001);
    state.counters["% late >0.5ms"] = share(0.0005);
    state.counters["p99 late ms"] = overruns.empty() ? 0.0 : overruns[overruns.size() * 99 / 100] * 1000.0;
}
BENCHMARK(BM_FramePacerWait)
    ->Arg(4)
    ->Arg(12)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(600);

} // namespace
