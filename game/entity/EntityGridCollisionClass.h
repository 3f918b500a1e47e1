#pragma once

#include <cstdint>

// How an entity meets the room grid.
enum class EntityGridCollisionClass : int32_t
{
    None = 0,        // the grid is ignored
    WallsX = 1,      // kept inside the room horizontally only
    WallsY = 2,      // vertically only
    Walls = 3,
    Bullet = 4,      // hits are reported, the entity is not pushed
    Ground = 5,      // every non-empty cell blocks
    NoPits = 6,      // ground, but pits do not block
};
