#include "entity/CollisionPairSet.h"

#include <algorithm>

namespace {

constexpr uint64_t kWordBits = 64;

} // namespace

void CollisionPairSet::Reset(int32_t count)
{
    m_Count = std::max(count, 0);
    const uint64_t bits = static_cast<uint64_t>(m_Count) * static_cast<uint64_t>(m_Count);
    const size_t words = static_cast<size_t>((bits + kWordBits - 1) / kWordBits);
    if (m_Bits.size() < words)
        m_Bits.resize(words);
    std::fill(m_Bits.begin(), m_Bits.begin() + static_cast<std::ptrdiff_t>(words), 0);
}

bool CollisionPairSet::Claim(int32_t a, int32_t b)
{
    if (a < 0 || b < 0 || a >= m_Count || b >= m_Count)
        return false;
    const uint64_t bit = static_cast<uint64_t>(std::max(a, b)) * static_cast<uint64_t>(m_Count) +
                         static_cast<uint64_t>(std::min(a, b));
    uint64_t& word = m_Bits[static_cast<size_t>(bit / kWordBits)];
    const uint64_t mask = 1ull << (bit % kWordBits);
    if ((word & mask) != 0)
        return false;
    word |= mask;
    return true;
}
