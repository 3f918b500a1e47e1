#pragma once

#include <string>

// Writes the monsters' voices and effects into RESOURCES/sfx; false when a file could not be written.
bool WriteMonsterSounds(const std::string& resources);
