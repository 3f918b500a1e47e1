#pragma once

#include <cstdint>

// One weighted alternative of a layout spawn point: an entity type or a layout grid id,
// with its variant, subtype and relative chance.
struct RoomLayoutEntry
{
    int32_t Type = 0;
    uint16_t Variant = 0;
    uint16_t Subtype = 0;
    float Weight = 0.0f;
};
