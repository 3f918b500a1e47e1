#include <benchmark/benchmark.h>

#include <cstdint>
#include <iterator>

#include "player/Entity_Player.h"

namespace {

// Fifty collectibles that touch every statistic: tears, damage, range, speed, flags, colours,
// flight, weapons and luck.
constexpr int32_t kHeldItems[] = {1,   2,   3,   4,   5,   6,   7,   12,  14,  27,  28,  32,  46,
                                  48,  50,  51,  52,  69,  70,  71,  79,  80,  82,  101, 104, 115,
                                  118, 120, 132, 143, 149, 165, 169, 182, 183, 189, 197, 222, 224,
                                  230, 233, 237, 255, 331, 336, 345, 369, 394, 397, 462};
static_assert(std::size(kHeldItems) == 50, "the benchmark holds fifty items");

// A player outside any room, so the familiars step queries nothing.
void BM_EvaluateFiftyItems(benchmark::State& state)
{
    Entity_Player player;
    player.Inventory.PillEffectUses.assign(47, 0);
    for (int32_t id : kHeldItems)
        player.Inventory.CollectibleNum[id] = 1;
    for (auto _ : state)
    {
        player.AddCacheFlags(0xFFFFFFFFu);
        player.EvaluateItems();
        benchmark::DoNotOptimize(player.Stats.Damage);
    }
    state.SetLabel("all statistics, one player");
}
BENCHMARK(BM_EvaluateFiftyItems)->Unit(benchmark::kMicrosecond);

} // namespace
