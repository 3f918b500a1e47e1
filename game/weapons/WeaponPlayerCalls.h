#pragma once

#include <cstdint>

// What the bombs ask of the player's items. The bombs may not include the player, so the player's
// own file (player/Entity_Player_TearCalls.cpp) defines it.
// The kind of bomb the first player's items choose for these bomb flags, small when asked; the
// plain bomb without a player.
int32_t FirstPlayerBombVariant(uint64_t flags, bool forceSmall);
