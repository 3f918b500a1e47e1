#pragma once

#include <algorithm>
#include <cstdint>
#include <iterator>

#include "save/GameState.h"

// The run's seeds and their plain record in the run-state file, both ways. Templates over the
// seeds' class, so that this header need not include it: the seeds reach the application,
// which includes this.
namespace RunSeedsRecord {

template <class SeedsType>
GameState::SeedsRecord RecordOf(const SeedsType& seeds)
{
    GameState::SeedsRecord record;
    record.CustomRun = seeds.CustomRun ? 1 : 0;
    record.StartSeed = seeds.StartSeed;
    record.Generator = seeds.Generator;
    std::copy(std::begin(seeds.StageSeeds), std::end(seeds.StageSeeds), record.StageSeeds.begin());
    record.PlayerInitSeed = seeds.PlayerInitSeed;
    for (int32_t id = 0; id < GameState::kSeedEffectCount; ++id)
        record.Effects.set(static_cast<size_t>(id), seeds.HasSeedEffect(id));
    return record;
}

template <class SeedsType>
void Restore(SeedsType& seeds, const GameState::SeedsRecord& record)
{
    seeds.CustomRun = record.CustomRun != 0;
    seeds.StartSeed = record.StartSeed;
    seeds.Generator = record.Generator;
    std::copy(record.StageSeeds.begin(), record.StageSeeds.end(), std::begin(seeds.StageSeeds));
    seeds.PlayerInitSeed = record.PlayerInitSeed;
    seeds.ClearSeedEffects();
    for (int32_t id = 0; id < GameState::kSeedEffectCount; ++id)
        if (record.Effects.test(static_cast<size_t>(id)))
            seeds.AddSeedEffect(id);
}

} // namespace RunSeedsRecord
