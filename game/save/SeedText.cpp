/*
 * Turns a 32-bit seed into eight symbols of five bits, in two groups of four, and back. The 40
 * bits are the masked seed followed by an 8-bit check of the unmasked seed, which Decode works out
 * again to reject a mistyped text. Decode answers 0 for an unreadable text, the same as for a seed
 * of 0.
 */
#include "save/SeedText.h"

#include <cstring>

#include "save/SeedValues.h"

namespace {

uint8_t SeedCheck(uint32_t seed)
{
    uint8_t crc = 0;
    for (int byte = 0; byte < 4; ++byte)
    {
        // The lowest byte goes in first; this order is part of the text format, and changing it
        // would make existing texts fail their check.
        crc ^= static_cast<uint8_t>(seed >> (8 * byte));
        for (int bit = 0; bit < 8; ++bit)
            crc = static_cast<uint8_t>((crc & 0x80u) ? (crc << 1) ^ SeedValues::kCheckPolynomial : crc << 1);
    }
    return crc;
}

int32_t SymbolValue(char c)
{
    // strchr also finds the terminating NUL, so that character is ruled out separately.
    const char* found = std::strchr(SeedValues::kAlphabet, c);
    return (c != '\0' && found != nullptr) ? static_cast<int32_t>(found - SeedValues::kAlphabet) : -1;
}

} // namespace

std::string SeedText::Encode(uint32_t seed)
{
    const uint32_t check = SeedCheck(seed);
    const uint32_t masked = seed ^ SeedValues::kTextMask;
    // The seventh symbol holds the last two seed bits above the top three check bits.
    const uint32_t symbols[8] = {
        (masked >> 27) & 31u, (masked >> 22) & 31u, (masked >> 17) & 31u, (masked >> 12) & 31u,
        (masked >> 7) & 31u,  (masked >> 2) & 31u,  ((masked & 3u) << 3) | (check >> 5), check & 31u,
    };
    std::string text = "0000 0000";
    constexpr size_t kPositions[8] = {0, 1, 2, 3, 5, 6, 7, 8};
    for (size_t i = 0; i < 8; ++i)
        text[kPositions[i]] = SeedValues::kAlphabet[symbols[i]];
    return text;
}

uint32_t SeedText::Decode(std::string_view text)
{
    if (text.size() != kLength || text[4] != ' ')
        return 0;
    constexpr size_t kPositions[8] = {0, 1, 2, 3, 5, 6, 7, 8};
    uint32_t s[8];
    for (size_t i = 0; i < 8; ++i)
    {
        const int32_t value = SymbolValue(text[kPositions[i]]);
        if (value < 0)
            return 0;
        s[i] = static_cast<uint32_t>(value);
    }
    const uint32_t masked = (s[0] << 27) | (s[1] << 22) | (s[2] << 17) | (s[3] << 12) | (s[4] << 7) | (s[5] << 2) | (s[6] >> 3);
    const uint32_t storedCheck = ((s[6] & 7u) << 5) | s[7];
    const uint32_t seed = masked ^ SeedValues::kTextMask;
    return SeedCheck(seed) == storedCheck ? seed : 0;
}
