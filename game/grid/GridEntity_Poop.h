#pragma once

#include "grid/GridEntity.h"

// A pile of poop. Not built yet: the drop suppression the monster code asks for; the damage
// steps, drops and looks come with the grid entities themselves.
class GridEntity_Poop : public GridEntity
{
public:
    // Lets the pile drop fewer pickups when it breaks (piles monsters leave behind).
    void ReduceSpawnRate();

    // Suppresses most of the pile's drops.
    bool ReducedSpawnRate = false;
};
