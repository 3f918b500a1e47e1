/*
 * Keeps a 32-bit state and steps it with three xor-shifts whose distances come from a table row.
 * Next is the one place that steps the state; RandomInt, RandomFloat and ShuffleInts draw through
 * it, so results depend on the seed, the triple and the order of calls. A seed given to SetSeed
 * has to be non-zero.
 */
#include "Math/RNG.h"

#include <utility>

#include "System/Log.h"

namespace {

// The 81 full-period shift triples of xorshift32, ordered by (a, b, c); a triple is applied
// as right shift a, left shift b, right shift c.
constexpr RNG::ShiftTriple kShiftTriples[RNG::kShiftCount] = {
    {1, 3, 10},  {1, 5, 16},  {1, 5, 19},  {1, 9, 29},  {1, 11, 6},  {1, 11, 16}, {1, 19, 3},
    {1, 21, 20}, {1, 27, 27}, {2, 5, 15},  {2, 5, 21},  {2, 7, 7},   {2, 7, 9},   {2, 7, 25},
    {2, 9, 15},  {2, 15, 17}, {2, 15, 25}, {2, 21, 9},  {3, 1, 14},  {3, 3, 26},  {3, 3, 28},
    {3, 3, 29},  {3, 5, 20},  {3, 5, 22},  {3, 5, 25},  {3, 7, 29},  {3, 13, 7},  {3, 23, 25},
    {3, 25, 24}, {3, 27, 11}, {4, 3, 17},  {4, 3, 27},  {4, 5, 15},  {5, 3, 21},  {5, 7, 22},
    {5, 9, 7},   {5, 9, 28},  {5, 9, 31},  {5, 13, 6},  {5, 15, 17}, {5, 17, 13}, {5, 21, 12},
    {5, 27, 8},  {5, 27, 21}, {5, 27, 25}, {5, 27, 28}, {6, 1, 11},  {6, 3, 17},  {6, 17, 9},
    {6, 21, 7},  {6, 21, 13}, {7, 1, 9},   {7, 1, 18},  {7, 1, 25},  {7, 13, 25}, {7, 17, 21},
    {7, 25, 12}, {7, 25, 20}, {8, 7, 23},  {8, 9, 23},  {9, 5, 14},  {9, 5, 25},  {9, 11, 19},
    {9, 21, 16}, {10, 9, 21}, {10, 9, 25}, {11, 7, 12}, {11, 7, 16}, {11, 17, 13}, {11, 21, 13},
    {12, 9, 23}, {13, 3, 17}, {13, 3, 27}, {13, 5, 19}, {13, 17, 15}, {14, 1, 15}, {14, 13, 15},
    {15, 1, 29}, {17, 15, 20}, {17, 15, 23}, {17, 15, 26},
};

} // namespace

const RNG::ShiftTriple* RNG::GetShiftTriple(uint32_t shiftIdx)
{
    if (shiftIdx >= kShiftCount)
        return nullptr;
    return &kShiftTriples[shiftIdx];
}

RNG::RNG()
    : m_state(kDefaultSeed),
      m_a(kShiftTriples[kDefaultShiftIdx].a),
      m_b(kShiftTriples[kDefaultShiftIdx].b),
      m_c(kShiftTriples[kDefaultShiftIdx].c)
{
}

void RNG::SetSeed(uint32_t seed, uint32_t shiftIdx)
{
    // The seed is stored before the index is checked, so a bad index still reseeds and keeps the
    // old shifts.
    m_state = seed;
    const ShiftTriple* triple = GetShiftTriple(shiftIdx);
    if (triple == nullptr)
        return;
    m_a = triple->a;
    m_b = triple->b;
    m_c = triple->c;
}

void RNG::SetSeedChecked(uint32_t seed, uint32_t shiftIdx)
{
    if (shiftIdx >= kShiftCount)
        Log(LOG_ASSERT, "RNG: Invalid ShiftIdx\n");
    SetSeed(seed, shiftIdx);
}

uint32_t RNG::Next()
{
    // Shifts and xors of zero give zero, so a zero state would return 0 on each later call.
    if (m_state == 0)
        Log(LOG_ASSERT, "RNG Seed is zero!\n");
    uint32_t x = m_state;
    x ^= x >> m_a;
    x ^= x << m_b;
    x ^= x >> m_c;
    m_state = x;
    return x;
}

uint32_t RNG::RandomInt(uint32_t n)
{
    const uint32_t value = Next();
    return n == 0 ? 0 : value % n;
}

float RNG::RandomFloat()
{
    return static_cast<float>(Next()) * kUnitScale;
}

void ShuffleInts(int* first, int* last, RNG& rng)
{
    // Fewer than two items leave rng untouched, so later draws do not move.
    if (last - first < 2)
        return;
    uint32_t i = static_cast<uint32_t>(last - first);
    while (i >= 2)
    {
        // With three items, i = 3 draws j from 0 to 2 and fills slot 2; then i = 2 draws from 0 to
        // 1 for slot 1.
        const uint32_t j = rng.Next() % i;
        --i;
        std::swap(first[i], first[j]);
    }
}
