#pragma once

#include <cstdint>

#include "Math/Vector2.h"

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
// The last floor the players passed with more than half a heart; 0 without a game.
int32_t LastStageWithHealth();
void SetLastStageWithHealth(int32_t stage);
// The seed the floor placed its crawl spaces from; the players' floor generators start from it.
uint32_t FloorDungeonPlacementSeed();
// The images of the players' tears are kept loaded while a player fires tears.
void SetPlayerTearsPreloaded(bool loaded);

} // namespace Run
