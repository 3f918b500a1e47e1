#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The start seed as the player reads and types it, "XXXX XXXX": eight symbols of the seed and
// a check, so that a mistyped symbol is refused.
class SeedText
{
public:
    static constexpr size_t kLength = 9;

    static std::string Encode(uint32_t seed);
    // 0 when the text is not a valid seed.
    static uint32_t Decode(std::string_view text);
};
