#pragma once

#include <cstdint>
#include <string>

class Music;

// What the cutscenes and the nightmare scenes need of the manager and the run. The app
// implements these; without a manager or a game each answers neutrally (null, 0, false,
// nothing done).
namespace Run {

// The manager's music, or null.
Music* SceneMusic();
// The music volume option; 0 while the music is switched off.
float SceneMusicVolume();
// One more watch of the cutscene in the persistent data.
void CountCutsceneWatched(int32_t id);
// The window laid out for a cutscene part, or back for the game.
void LayOutCutscene(bool letterbox);
void LayOutGame();
// The run's start seed; 0 without a game.
uint32_t RunStartSeed();

// The first player's type; -1 without one.
int32_t FirstPlayerType();
// The big portrait of a player type, empty without a configuration.
std::string BigPortraitPath(int32_t playerType);
// Wave runs (difficulty 2 or 3).
bool IsWaveRun();
// The floor bar shows eight floors: achievement 4, a daily or debug run in the game state.
bool ShowsLongFloorBar();
// The last stage of the challenge or daily run that is active; 0 for none.
int32_t RunEndStage();
// The run's time and the first of its par times, in frames.
int32_t RunTime();
int32_t RunParTime();

} // namespace Run
