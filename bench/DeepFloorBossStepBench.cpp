#include <benchmark/benchmark.h>

#include "BusyBossRoom.h"

namespace {

constexpr BusyBoss kBusyBosses[] = {
    // The swarm weaver raging, spraying marked shooters with a full meter; the laser twins
    // firing a burst while the copy stands by. Beside the monster room's figure of MonsterStepBench.
    {413, 0, 0, 13, 1, "RageLoop", 400},
    {410, 0, 0, 12, 0, "LaserStartSide", 1},
};

void BM_DeepFloorBossRoomStep(benchmark::State& state)
{
    RunBusyBossRoomSteps(state, kBusyBosses[state.range(0)]);
}
BENCHMARK(BM_DeepFloorBossRoomStep)->DenseRange(0, 1)->Unit(benchmark::kMicrosecond);

} // namespace
