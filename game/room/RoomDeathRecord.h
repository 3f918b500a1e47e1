#pragma once

#include <cstdint>

#include "Math/Vector2.h"

// One monster death the room remembers, for items that call the dead back.
struct RoomDeathRecord
{
    // Where it died, moved onto a free cell when it died over a blocked one.
    ZIRK::Math::Vector2 Position;
    int32_t Type = 0;
    uint16_t Variant = 0;
    uint16_t SubType = 0;
    int32_t ChampionColor = -1;
    // Counts up over the whole program, one per record.
    int32_t Sequence = 0;
};
