#pragma once

#include <cstdint>

class ItemConfig;
class PlayerManager;

// What the players reach of the running game beyond Run.h. Each answers neutrally without a
// game or manager.
namespace Run {

// The item tables of the loaded content; null without a manager.
const ItemConfig* ItemConfiguration();
// The run's players; null without a game.
PlayerManager* Players();
// The controller the menus chose for the first player; 0 without a manager.
int32_t MenuControllerIndex();
bool IsDailyRun();
// Not built yet: the daily run's special date; 0, as outside daily runs.
int32_t DailySpecialDate();
// Not built yet: no stage transition exists, so it answers false.
bool IsStageTransitionRunning();
void OpenPauseScreen();
bool HasHallucination();

} // namespace Run
