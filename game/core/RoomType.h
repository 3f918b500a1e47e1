#pragma once

#include <cstdint>

// The kind of a room layout; 0 means no type.
enum RoomType : int32_t
{
    ROOM_NULL = 0,
    ROOM_DEFAULT = 1,
    ROOM_SHOP = 2,
    ROOM_ERROR = 3,
    ROOM_TREASURE = 4,
    ROOM_BOSS = 5,
    ROOM_MINIBOSS = 6,
    ROOM_SECRET = 7,
    ROOM_SUPERSECRET = 8,
    ROOM_ARCADE = 9,
    ROOM_CURSE = 10,
    ROOM_CHALLENGE = 11,
    ROOM_LIBRARY = 12,
    ROOM_SACRIFICE = 13,
    ROOM_DEVIL = 14,
    ROOM_ANGEL = 15,
    ROOM_DUNGEON = 16,
    ROOM_BOSSRUSH = 17,
    ROOM_VEMORS = 18,
    ROOM_BARREN = 19,
    ROOM_CHEST = 20,
    ROOM_DICE = 21,
    ROOM_BLACK_MARKET = 22,
    ROOM_WAVE_EXIT = 23,
};

// The console's name of a type ("shop" .. "waveexit"), exact and case-sensitive; 0 for
// any other text.
RoomType RoomTypeFromName(const char* name);
