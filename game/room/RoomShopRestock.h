#pragma once

#include <cstdint>

// A bought ware that comes back: the cell it stood in and its shop slot.
struct RoomShopRestock
{
    int32_t GridIndex;
    int32_t Slot;
};
