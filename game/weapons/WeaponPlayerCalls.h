#pragma once

#include <cstdint>

// What bombs and enemy shots ask of the first player. They may not include the player, so the
// player's own file (player/Entity_Player_TearCalls.cpp) defines these.
// The kind of bomb the first player's items choose for these bomb flags, small when asked; the
// plain bomb without a player.
int32_t FirstPlayerBombVariant(uint64_t flags, bool forceSmall);

// The damage and scale of the first player's shot of a weapon kind; the plain shot without a
// player.
struct FirstPlayerShot
{
    float Damage = 3.5f;
    float Scale = 1.0f;
};
FirstPlayerShot FirstPlayerShotOf(int32_t weaponType, float damageScale, int32_t displacement);
