#pragma once

#include <cstdint>
#include <string>

struct FloorGenerationInputs;

// What the floor reaches of the running game beyond the room: the special seeds' curses and
// the floor's texts and map on the HUD. Without a game each answers neutrally.
namespace Run {

// Curse bits the run's special seeds force on the floor, and those they block.
uint32_t SeedForcedCurses();
uint32_t SeedBlockedCurses();
// The floor counter of the special seed that repeats floors; 0 when that seed is off.
int32_t SeedFloorCounter();
// Lifting the darkness curse brightens the room at once.
void LiftCurseDarkness();
// The floor's name banner: title and subtitle, played in when animate is set; curseFont
// selects the subtitle's font.
void ShowFloorName(const std::string& title, const std::string& subtitle, bool animate, bool curseFont);
// A line of text on the HUD with two empty lines under it.
void ShowHudText(const std::string& text);
// The minimap redraws its surfaces from the floor's display flags.
void RefreshMinimap();

// Floor start and room changes.
// What floor generation reads of the run, the first player and the persistent progress;
// false, leaving the inputs as they are, without a game.
bool FillFloorInputs(FloorGenerationInputs& inputs);
// Writes back what floor generation changed: the run's state flags and the greed donation
// counter.
void StoreFloorInputs(const FloorGenerationInputs& inputs);
// Every floor starts with the angel donation counter at 0.
void ClearAngelDonations();
// Each player's new-stage hook, in player order.
void TriggerPlayersNewStage();
// The run copies itself into its rerun record.
void CaptureRerunState();
// The persistent progress is saved when it changed since the last save.
void SaveChangedProgress();
// The room transition's shift of the maze curse.
void StartMazeShift();
// The run's state flags (0..43), which outlast the floors; false without a game.
bool RunStateFlag(int32_t flag);
void SetRunStateFlag(int32_t flag, bool on);
// The between-floor scene marks the stage on its bar.
void ShowStageOnNightmareBar(int32_t stage, int32_t stageType);

} // namespace Run
