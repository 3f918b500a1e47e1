#pragma once

#include <bit>
#include <cstdint>

// A seedable 32-bit xorshift generator. Every choice that must replay from a stored seed
// draws from one of these. A plain 16-byte value, owned by its user.
class RNG
{
public:
    // Rows of the full-period xorshift32 shift-triple table.
    static constexpr uint32_t kShiftCount = 81;
    static constexpr uint32_t kDefaultSeed = 0xAA17414Fu;
    static constexpr uint32_t kDefaultShiftIdx = 35;
    // Two float steps below 2^-32: scales a 32-bit draw into [0, 1) without reaching 1.0,
    // even for 0xFFFFFFFF (which converts to 2^32).
    static constexpr float kUnitScale = std::bit_cast<float>(0x2F7FFFFEu);

    struct ShiftTriple
    {
        uint32_t a, b, c;
    };
    // The table row, or null for an index outside it.
    static const ShiftTriple* GetShiftTriple(uint32_t shiftIdx);

    RNG();

    // An index outside the table keeps the current triple.
    void SetSeed(uint32_t seed, uint32_t shiftIdx);
    // As SetSeed, but reports an index outside the table first.
    void SetSeedChecked(uint32_t seed, uint32_t shiftIdx);

    uint32_t Next();
    // Next() mod n; 0 for n == 0 (the state still advances).
    uint32_t RandomInt(uint32_t n);
    // In [0, 1), never 1.0.
    float RandomFloat();

    uint32_t GetSeed() const { return m_state; }

private:
    uint32_t m_state;
    uint32_t m_a;
    uint32_t m_b;
    uint32_t m_c;
};

static_assert(sizeof(RNG) == 16, "RNG is a plain 16-byte value");

// Fisher-Yates shuffle of [first, last) from the end, drawing from rng.
void ShuffleInts(int* first, int* last, RNG& rng);
