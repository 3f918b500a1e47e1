#include <benchmark/benchmark.h>

#include "BusyBossRoom.h"
#include "ai/bosses/WallBoss.h"

namespace {

// Back into the volley pattern (Step) as soon as the last run of it ends.
void RearmPattern(Entity_NPC& boss, const BusyBoss& kind)
{
    if (boss.State == kind.State)
        return;
    boss.HitPoints = boss.MaxHitPoints = 1.0e6f;
    boss.State = kind.State;
    boss.StateFrame = 0;
    WallBoss::SetStep(boss, kind.Step);
}

// The wall boss's second form at its busiest: one volley pattern (2 to 27) fired again and again,
// its rings filling the room. Beside the monster room's figure of MonsterStepBench.
void BM_WallBossVolleyStep(benchmark::State& state)
{
    const BusyBoss kind{275, 0, 0, 9, 0, "", static_cast<int32_t>(state.range(0)), &RearmPattern};
    RunBusyBossRoomSteps(state, kind);
}
BENCHMARK(BM_WallBossVolleyStep)->DenseRange(2, 27)->Unit(benchmark::kMicrosecond);

} // namespace
