#include <benchmark/benchmark.h>

#include "BusyBossRoom.h"

namespace {

// Starts the attack again once the boss has left it or ended its series: at a third of its
// health, Step the step of the attack (I1).
void RearmAtAThird(Entity_NPC& boss, const BusyBoss& kind)
{
    if (boss.State == kind.State && boss.I1 != 0)
        return;
    boss.HitPoints = boss.MaxHitPoints * 0.3f;
    boss.State = kind.State;
    boss.I1 = kind.Step;
    boss.I2 = 0;
    boss.StateFrame = 0;
    boss.Visible = true;
}

// The moody blob spinning and shooting: its health bands all answered (I1 bytes 0 and 1), at a
// third of its health, wanting the most shots.
void BM_LaterBossRoomStepSpinShots(benchmark::State& state)
{
    RunBusyBossRoomSteps(state, {402, 0, 0, 10, 0, "", 49 | (9 << 8), &RearmAtAThird});
}
BENCHMARK(BM_LaterBossRoomStepSpinShots)->Unit(benchmark::kMicrosecond);

// The ring burrower's first series of turning rings.
void BM_LaterBossRoomStepRings(benchmark::State& state)
{
    RunBusyBossRoomSteps(state, {401, 0, 0, 9, 0, "", 1, &RearmAtAThird});
}
BENCHMARK(BM_LaterBossRoomStepRings)->Unit(benchmark::kMicrosecond);

// The sliding summoner's ring of eight spat shots, and the burrower's spray of aimed shots, one a
// frame while it lasts.
constexpr BusyBoss kBusyBosses[] = {
    {261, 0, 2, 8, 0, "Spit"},
    {269, 0, 0, 9, 0, "Attack2"},
};

void BM_LaterBossRoomStepVolleys(benchmark::State& state)
{
    RunBusyBossRoomSteps(state, kBusyBosses[state.range(0)]);
}
BENCHMARK(BM_LaterBossRoomStepVolleys)->DenseRange(0, 1)->Unit(benchmark::kMicrosecond);

} // namespace
