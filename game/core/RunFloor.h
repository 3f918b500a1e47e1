#pragma once

#include <cstdint>
#include <string>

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

} // namespace Run
