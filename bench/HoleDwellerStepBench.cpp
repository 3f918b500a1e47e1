#include <benchmark/benchmark.h>

#include "BusyBossRoom.h"

namespace {

// The hole dweller spitting its three balls (two chasers and a bouncer), over and over; the
// monster rooms' figures stand beside it in the monster step benchmark.
constexpr BusyBoss kBusyHoleDweller = {411, 0, 0, 13, 1, "Charge3"};

void BM_HoleDwellerRoomStep(benchmark::State& state)
{
    RunBusyBossRoomSteps(state, kBusyHoleDweller);
}
BENCHMARK(BM_HoleDwellerRoomStep)->Unit(benchmark::kMicrosecond);

} // namespace
