#pragma once

#include <cstdint>
#include <limits>

namespace ZIRK::Math {

// a + b held at the ends of int32_t instead of wrapping: counters that scripts or files add
// to stay in range whatever they are given.
inline int32_t SaturatingAdd(int32_t a, int32_t b)
{
    int32_t sum = 0;
    if (!__builtin_add_overflow(a, b, &sum))
        return sum;
    return b > 0 ? std::numeric_limits<int32_t>::max() : std::numeric_limits<int32_t>::min();
}

// a + b kept within [-limit, limit]: a counter that later sums add to stays far from the ends.
inline int32_t BoundedAdd(int32_t a, int32_t b, int32_t limit)
{
    const int32_t sum = SaturatingAdd(a, b);
    return sum > limit ? limit : (sum < -limit ? -limit : sum);
}

} // namespace ZIRK::Math
