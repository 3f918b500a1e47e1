#include <benchmark/benchmark.h>

#include "BusyBossRoom.h"

namespace {

constexpr BusyBoss kBusyBosses[] = {
    // The skinned warden's zig-zag stream with its guards circling; the rolling lump's lobbed fan;
    // the swarm mother's stream of rings.
    {260, 0, 2, 8, 0, "SpitNoSkin"},
    {265, 0, 0, 9, 0, "Puking"},
    {273, 0, 0, 10, 0, "Swarm2Loop"},
};

void BM_PeelingRollingBossRoomStep(benchmark::State& state)
{
    RunBusyBossRoomSteps(state, kBusyBosses[state.range(0)]);
}
BENCHMARK(BM_PeelingRollingBossRoomStep)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

} // namespace
