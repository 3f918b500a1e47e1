/*
 * Numbers the kinds of object that can stand in a room cell, with Null for none; RoomGrid keeps
 * one per cell.
 */
#pragma once

#include <cstdint>

// The kinds of static cell objects.
enum class GridEntityType : int32_t
{
    Null = 0,
    Decoration = 1,
    Rock = 2,
    RockBlock = 3,
    RockTinted = 4,
    RockBomb = 5,
    RockAlt = 6,
    Pit = 7,
    Spikes = 8,
    SpikesOnOff = 9,
    Web = 10,
    Lock = 11,
    TNT = 12,
    FirePlace = 13,
    Poop = 14,
    Wall = 15,
    Door = 16,
    TrapDoor = 17,
    Stairs = 18,
    Gravity = 19,
    PressurePlate = 20,
    Statue = 21,
    RockSuperSpecial = 22,
};
