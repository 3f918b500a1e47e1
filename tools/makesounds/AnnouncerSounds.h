#pragma once

#include <string>
#include <vector>

#include "SoundWriters.h"

// The announcer's lines for the cards and pills: a short spoken-sounding phrase per sound id,
// its syllables, vowels and pitch drawn from the id so that no two lines sound alike.
std::vector<int> AnnouncerLineIds();
Pcm MakeAnnouncerLine(int id);
// Writes "voice_<id>.wav" into RESOURCES/sfx for every line; false when a file failed.
bool WriteAnnouncerLines(const std::string& resources);
