#pragma once

#include <cstdint>

// A pickup taken out of the room to be given back later, as it was.
struct StoredPickup
{
    int32_t Type = 0;
    int32_t Variant = 0;
    int32_t SubType = 0;
    int32_t Charge = 0;
    int32_t Seed = 0;
    bool operator==(const StoredPickup&) const = default;
};
