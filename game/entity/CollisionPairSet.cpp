/*
 * Keeps one bit per unordered pair of indices. Reset only marks the bits stale, and the first
 * Claim with valid indices zeroes them.
 */
#include "entity/CollisionPairSet.h"

#include <algorithm>

namespace {

constexpr uint64_t kWordBits = 64;

} // namespace

void CollisionPairSet::Reset(int32_t count)
{
    m_count = std::max(count, 0);
    m_clear = false;
}

void CollisionPairSet::ClearStorage()
{
    const uint64_t bits = static_cast<uint64_t>(m_count) * static_cast<uint64_t>(m_count);
    // Rounds up to whole words: 10 indices need 100 bits, so 2 words.
    const size_t words = static_cast<size_t>((bits + kWordBits - 1) / kWordBits);
    if (m_bits.size() < words)
        m_bits.resize(words);
    std::fill(m_bits.begin(), m_bits.begin() + static_cast<std::ptrdiff_t>(words), 0);
    m_clear = true;
}

bool CollisionPairSet::Claim(int32_t a, int32_t b)
{
    if (a < 0 || b < 0 || a >= m_count || b >= m_count)
        return false;
    if (!m_clear)
        ClearStorage();
    // The larger index picks the row, so with 10 indices both (2, 5) and (5, 2) give bit 52.
    const uint64_t bit = static_cast<uint64_t>(std::max(a, b)) * static_cast<uint64_t>(m_count) +
                         static_cast<uint64_t>(std::min(a, b));
    uint64_t& word = m_bits[static_cast<size_t>(bit / kWordBits)];
    const uint64_t mask = 1ull << (bit % kWordBits);
    if ((word & mask) != 0)
        return false;
    word |= mask;
    return true;
}
