#pragma once

#include <cstdint>

#include "Math/Vector2.h"
#include "player/MultiShotParams.h"

// One run of the player's weapon step: the aim, the shooting flag, the volley and the working
// copies of the fire delay and the charge. The kind blocks write only the copies; the step
// writes them back at its end, so every block of one step reads the same fire delay.
struct WeaponStep
{
    ZIRK::Math::Vector2 Aim;
    bool Shooting = false;
    MultiShotParams Volley;
    int32_t FireDelay = 0;
    int32_t Charge = 0;
    // A block ended the whole step at once, without the write-back.
    bool Ended = false;
};
