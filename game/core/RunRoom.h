#pragma once

#include <cstdint>

// What building a room asks of the running game beyond Run.h. Without a game each answers
// neutrally (stage type 0, nothing unlocked, the next stage available).
namespace RunRoom {

int32_t StageType();
bool IsAchievementUnlocked(int32_t id);
// False on the last floor of the run, where a trap door leads nowhere.
bool IsNextStageAvailable();

} // namespace RunRoom
