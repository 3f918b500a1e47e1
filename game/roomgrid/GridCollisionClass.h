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
};
