#pragma once

#include <cstdint>

#include "room/RoomConfig.h"
#include "room/RoomShape.h"

// A bare layout of a type and shape for hand-built floors, sized as the shape's cells.
inline RoomConfig::Room FloorLayout(int32_t type, int32_t shape = ROOM_SHAPE_SMALL, uint32_t doors = 0xFF)
{
    RoomConfig::Room layout;
    layout.Type = type;
    layout.Shape = shape;
    layout.Doors = doors;
    const bool wide = shape == ROOM_SHAPE_BIG || shape >= ROOM_SHAPE_L_NO_TOP_LEFT;
    layout.Width = wide ? 26 : 13;
    layout.Height = wide ? 14 : 7;
    return layout;
}
