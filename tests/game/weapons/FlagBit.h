#pragma once

#include <cstdint>

// A flags word with one bit set, as the tear, bomb and projectile flags take them.
constexpr uint64_t Flag(int bit)
{
    return 1ull << bit;
}
