#include <benchmark/benchmark.h>

#include "BusyBossRoom.h"

namespace {

constexpr BusyBoss kBusyFaces[] = {
    // The floor face showing itself at the lower wall and firing its volley programs; the concave
    // face chasing the player with its programs firing and blobs dropping behind it.
    {407, 0, 0, 600, 0, "AttackLoopDown", 3},
    {407, 0, 0, 720, 0, "MovingConcaveEyesOpen", 3},
};

void BM_FloorFaceRoomStep(benchmark::State& state)
{
    RunBusyBossRoomSteps(state, kBusyFaces[state.range(0)]);
}
BENCHMARK(BM_FloorFaceRoomStep)->DenseRange(0, 1)->Unit(benchmark::kMicrosecond);

} // namespace
