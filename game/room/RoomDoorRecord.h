#pragma once

#include <cstdint>

// A door position as a layout file lists it: interior coordinates (the walls are column -1
// and row -1) and whether the door is there.
struct RoomDoorRecord
{
    int16_t X = 0;
    int16_t Y = 0;
    bool Exists = false;
};
