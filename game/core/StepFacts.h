#pragma once

#include <bitset>
#include <cstdint>

#include "core/Difficulty.h"

class RoomGrid;

// Seed effect ids run from 0 to 76, as the run's record of active seeds holds them.
constexpr int32_t kSeedEffectCount = 77;

// The stat rules of the run's challenge record; all off outside a challenge.
struct ChallengeStatRules
{
    float AddDamage = 0.0f;
    // The damage is raised to at least 100.
    bool MaxDamage = false;
    // Frames the fire delay cannot go below; 0 for none.
    float MinFireRate = 0.0f;
    // The shot speed is held to 1.0 at most.
    bool MinShotSpeed = false;
    bool BigRange = false;
    // The challenge takes the main player's shooting away.
    bool NoShooting = false;
};

// The run and room facts the entities read on every step. The room takes them once before its
// entities update, so none of them changes while they do; the players' belongings can, so they
// are asked of the players.
struct StepFacts
{
    int32_t FrameCount = 0;
    // 1 without a game.
    int32_t Stage = 1;
    int32_t StageType = 0;
    // 0 normal, 1 hard, 2 wave, 3 wave-hard.
    int32_t Difficulty = 0;
    int32_t Challenge = 0;
    ChallengeStatRules ChallengeRules;
    // Bit n is seed effect n; AnySeedEffect lets the per-entity seed rules skip their tests.
    std::bitset<kSeedEffectCount> SeedEffects;
    bool AnySeedEffect = false;
    int32_t RoomType = 0;
    int32_t RoomBossID = 0;
    // Null while no room runs.
    const RoomGrid* Grid = nullptr;
    // The room's broken-watch state: 1 slows the room, 2 speeds it up.
    int32_t RoomWatchState = 0;
    bool RoomHasWater = false;
    // Debug flag n (1 and up) is bit n - 1.
    uint32_t DebugFlags = 0;

    bool HasSeedEffect(int32_t id) const
    {
        return id >= 0 && id < kSeedEffectCount && SeedEffects.test(static_cast<size_t>(id));
    }
    bool IsWaveMode() const { return IsWaveDifficulty(Difficulty); }
    bool HasDebugFlag(int32_t n) const { return n >= 1 && n <= 32 && ((DebugFlags >> (n - 1)) & 1u) != 0; }
};
