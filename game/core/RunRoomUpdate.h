#pragma once

#include <cstdint>

class Ambush;

// What the room's update asks of the running game beyond Run.h. Without a game each answers
// neutrally (null, nothing counted).
namespace Run {

// The run's one ambush; null without a game.
Ambush* RunningAmbush();
// The run's score counts a room explored for the first time, or cleared, by room type;
// large rooms count twice, as the caller's amount says.
void ScoreRoomExplored(int32_t roomType, int32_t amount);
void ScoreRoomCleared(int32_t roomType, int32_t amount, bool bossChallenge);
// A card from the run's item pool for the seed; 0 without a game.
int32_t DrawCard(uint32_t seed, bool playing, bool runes, bool onlyRunes);

} // namespace Run
