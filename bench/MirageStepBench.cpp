#include <benchmark/benchmark.h>

#include "BusyBossRoom.h"

namespace {

// The form-changing boss in its own form, where its volley patterns fire four times as often as
// in any worn form; the monster rooms' figures stand beside it in the monster step benchmark.
constexpr BusyBoss kBusyMirage = {412, 0, 0, 8, 0, "Idle"};

void BM_MirageRoomStep(benchmark::State& state)
{
    RunBusyBossRoomSteps(state, kBusyMirage);
}
BENCHMARK(BM_MirageRoomStep)->Unit(benchmark::kMicrosecond);

} // namespace
