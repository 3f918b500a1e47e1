#include <benchmark/benchmark.h>

#include "BusyBossRoom.h"

namespace {

// Back into the attack once the boss has left it: its third phase at a third of its health, an
// attack just begun, Step its pattern.
void RearmThirdPhase(Entity_NPC& boss, const BusyBoss& kind)
{
    if (boss.State == kind.State)
        return;
    boss.HitPoints = boss.MaxHitPoints * 0.3f;
    boss.State = kind.State;
    boss.I1 = kind.Step;
    boss.I2 = 2;
    boss.Visible = true;
}

// Pattern 25: eight waves of two rings of ten curving shots each.
void BM_BossRoomStepRingWaves(benchmark::State& state)
{
    RunBusyBossRoomSteps(state, {102, 0, 0, 8, 0, "", 25, &RearmThirdPhase});
}
BENCHMARK(BM_BossRoomStepRingWaves)->Unit(benchmark::kMicrosecond);

// The invisible sweep: a line of up to twenty falling beams every eight steps.
void BM_BossRoomStepBeamSweep(benchmark::State& state)
{
    RunBusyBossRoomSteps(state, {102, 0, 0, 9, 0, "", 1000, &RearmThirdPhase});
}
BENCHMARK(BM_BossRoomStepBeamSweep)->Unit(benchmark::kMicrosecond);

} // namespace
