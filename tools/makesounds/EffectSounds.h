#pragma once

#include <string>

// Writes the game's other sound effects, one "fx_<id>.wav" per sound id, into RESOURCES/sfx;
// false when a file could not be written.
bool WriteEffectSounds(const std::string& resources);
