#include "grid/GridEntity_Poop.h"

void GridEntity_Poop::ReduceSpawnRate()
{
    ReducedSpawnRate = true;
}
