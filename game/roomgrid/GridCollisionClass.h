#pragma once

#include <cstdint>

// The collision class of one room cell.
enum class GridCollisionClass : int32_t
{
    None = 0,
    Pit = 1,
    Object = 2,
    Solid = 3,
    Wall = 4,        // a wall, or outside the room
    GroundBlocker = 5, // blocks ground movement only
    WallExceptPlayer = 5, // an open door: a wall to all but the players
};
