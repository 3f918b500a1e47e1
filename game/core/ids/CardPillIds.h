#pragma once

#include <cstdint>

// Pill effects that the run's health turns into their milder twin.
enum ePillEffect : int32_t
{
    PillHealthDown = 1,
    PillHealthDownMild = 5,
    PillContainersDown = 6,
    PillContainersUp = 7,
};

// Card numbers where the looks of the held card change: the runes stand between the tarot and
// the special cards, in three looks; numbers from the first modded card on belong to mods.
enum eCardNumber : int32_t
{
    CardRuneFirst = 32,
    CardRuneSecondLook = 36,
    CardRuneLast = 41,
    CardFirstModded = 55,
    // Cards that players and the HUD name.
    CardReverse = 20,
    CardLastBundled = 54,
};
