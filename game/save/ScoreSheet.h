#pragma once

#include <array>
#include <cstdint>

// The end-of-run score of a run, made afresh for every run. Not built yet: the counters are
// kept but no score is computed from them nor shown.
class ScoreSheet
{
public:
    // Room types 0..23.
    static constexpr int32_t kRoomTypes = 24;

    // The deepest floor reached, and the run time when it was reached.
    int32_t DeepestStage = 0;
    int32_t DeepestStageType = 0;
    int32_t DeepestStageTime = 0;
    // How the run ended.
    int32_t Ending = 0;

    // Rooms entered for the first time and rooms cleared, by room type; a large room counts 2.
    std::array<int32_t, kRoomTypes> RoomsExplored{};
    std::array<int32_t, kRoomTypes> RoomsCleared{};
    int32_t BossChallengesCleared = 0;

    // A room type outside 0..23 is not counted.
    void AddRoomExplored(int32_t roomType, int32_t amount);
    void AddRoomCleared(int32_t roomType, int32_t amount, bool bossChallenge);
};
