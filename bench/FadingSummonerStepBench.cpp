#include <benchmark/benchmark.h>

#include "BusyBossRoom.h"

namespace {

// The fading summoner starting its four turning lasers again and again (each blast scans the
// room's lasers for one to turn with); its second form calling pair after pair of drifters.
// Beside the monster room's figure of MonsterStepBench.
constexpr BusyBoss kBusyBosses[] = {
    {403, 0, 0, 8, 0, "BlastStart", 0},
    {403, 0, 1, 14, 0, "Summon"},
};

void BM_FadingSummonerRoomStep(benchmark::State& state)
{
    RunBusyBossRoomSteps(state, kBusyBosses[state.range(0)]);
}
BENCHMARK(BM_FadingSummonerRoomStep)->DenseRange(0, 1)->Unit(benchmark::kMicrosecond);

} // namespace
