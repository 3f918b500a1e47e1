#pragma once

#include <cstdint>

#include "animation/ColorMod.h"

class Entity;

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

// The damage and flags of the shot a given owner fires of a weapon kind, for the hits of its
// knives; the plain shot with no flags when the owner is no player.
struct OwnerShot
{
    float Damage = 3.5f;
    uint64_t TearFlags = 0;
};
OwnerShot OwnerShotOf(Entity& owner, int32_t weaponType, float damageScale, int32_t displacement);
// The colour an owner's lasers take; the plain colour when the owner is no player.
ColorMod OwnerLaserColor(const Entity& owner);
