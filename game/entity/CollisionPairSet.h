#pragma once

#include <cstdint>
#include <vector>

// The entity pairs already handed to the narrow phase this frame, one bit per pair of
// collision indices, so that a pair meeting in several cells collides once. The cells
// settle most pairs by themselves; the set serves the few they cannot order, so its
// storage is cleared only in a frame that claims a pair.
class CollisionPairSet
{
public:
    // Empties the set for count indices. The storage only ever grows.
    void Reset(int32_t count);
    // Marks the pair as handled. False when it already was, or when an index lies outside
    // the set (an entity that got no collision index this frame).
    bool Claim(int32_t a, int32_t b);
    int32_t GetCount() const { return m_count; }

private:
    void ClearStorage();

    std::vector<uint64_t> m_bits;
    int32_t m_count = 0;
    bool m_clear = true;
};
