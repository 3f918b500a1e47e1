#pragma once

#include <cstdint>

#include "core/ids/WeaponIds.h"
#include "player/Entity_Player.h"
#include "player/WeaponStep.h"

// Gives the player the swinging knife alone, firing every ten frames, with the fire delay left.
inline void ArmSwingingKnife(Entity_Player& player, int32_t fireDelay)
{
    player.Weapons.ClearWeaponTypes();
    player.Weapons.WeaponTypes[WeaponTypeSwingingKnife] = true;
    player.Stats.MaxFireDelay = 10;
    player.Stats.FireDelay = fireDelay;
}

// One weapon step aiming right, shooting or not, with the player's own delay and charge.
inline WeaponStep SwingStep(const Entity_Player& player, bool shooting, int32_t numTears)
{
    WeaponStep step;
    step.Aim = ZIRK::Math::Vector2(1, 0);
    step.Shooting = shooting;
    step.Volley.NumTears = numTears;
    step.FireDelay = player.Stats.FireDelay;
    step.Charge = player.Weapons.WeaponCharge;
    return step;
}
