/*
 * Times single draws from a local RNG and from the global Random and RandomFloat, each seeded with
 * a constant before its loop so that runs repeat the same sequence.
 */
#include <benchmark/benchmark.h>

#include "Math/RNG.h"
#include "Math/Random.h"

namespace {

void BM_RngNext(benchmark::State& state)
{
    RNG rng;
    rng.SetSeed(0x12345678u, 35);
    for (auto _ : state)
        benchmark::DoNotOptimize(rng.Next());
}
BENCHMARK(BM_RngNext);

void BM_GlobalRandom(benchmark::State& state)
{
    SeedRandom(5489u);
    for (auto _ : state)
        benchmark::DoNotOptimize(Random());
}
BENCHMARK(BM_GlobalRandom);

void BM_GlobalRandomFloat(benchmark::State& state)
{
    SeedRandom(5489u);
    for (auto _ : state)
        benchmark::DoNotOptimize(RandomFloat());
}
BENCHMARK(BM_GlobalRandomFloat);

} // namespace
