#include <benchmark/benchmark.h>

#include "BusyBossRoom.h"

namespace {

constexpr BusyBoss kBusyBosses[] = {
    // The rooted spawner summoning two anchors; the cross laser wanderer's second form firing its
    // lasers and ring; the anchored shade squirting; the stomping boss raising limbs; the leaping
    // spawner breeding.
    {36, 0, 0, 8, 0, "Attack6"}, {52, 1, 0, 8, 0, "Attack01"}, {270, 0, 0, 9, 0, "Squirt"},
    {101, 0, 0, 9, 0, "Attack2"}, {100, 0, 0, 8, 0, "Attack01"},
    // The splitting leaper landing with its ring; the laser splitting jumper landing in creep with its lobs.
    {74, 0, 0, 7, 15, "JumpDown"}, {68, 1, 0, 7, 20, "JumpDown"},
};

void BM_BusyBossRoomStep(benchmark::State& state)
{
    RunBusyBossRoomSteps(state, kBusyBosses[state.range(0)]);
}
BENCHMARK(BM_BusyBossRoomStep)->DenseRange(0, 6)->Unit(benchmark::kMicrosecond);

} // namespace
