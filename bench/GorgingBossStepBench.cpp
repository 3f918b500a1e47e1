#include <benchmark/benchmark.h>

#include "BusyBossRoom.h"

namespace {

constexpr BusyBoss kBusyBosses[] = {
    // The gorging boss sucking the room in and showering shots; the patterned beam caster firing
    // its pattern; the patterned spitter ringing; the changed giant's side rings.
    {264, 0, 0, 16, 0, "Sucking", 0}, {264, 0, 0, 10, 0, "Fart", 0}, {263, 0, 1, 9, 0, "Shooting", 1},
    {262, 0, 1, 9, 0, "FireRing", 0}, {84, 0, 0, 11, 0, "Attack03", 2},
};

void BM_GorgingBossRoomStep(benchmark::State& state)
{
    RunBusyBossRoomSteps(state, kBusyBosses[state.range(0)]);
}
BENCHMARK(BM_GorgingBossRoomStep)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);

} // namespace
