#pragma once

#include <array>
#include <cstdint>

#include "Math/Vector2.h"

// A short record of an NPC's recent positions or velocities, newest first, for the chained
// bodies whose segments replay their parent's path a few entries behind. Fixed capacity: a new
// entry pushes the oldest out.
class NpcTrail
{
public:
    static constexpr uint32_t kCapacity = 64;

    void Clear() { m_count = 0; }
    bool IsEmpty() const { return m_count == 0; }
    uint32_t Size() const { return m_count; }
    void PushFront(const ZIRK::Math::Vector2& value)
    {
        m_newest = (m_newest + kCapacity - 1) % kCapacity;
        m_entries[m_newest] = value;
        if (m_count < kCapacity)
            ++m_count;
    }
    // Drops all but the newest count entries.
    void KeepNewest(uint32_t count)
    {
        if (count < m_count)
            m_count = count;
    }
    // Entry age (0 the newest); the zero vector past the recorded entries.
    ZIRK::Math::Vector2 At(uint32_t age) const
    {
        return age < m_count ? m_entries[(m_newest + age) % kCapacity] : ZIRK::Math::Vector2();
    }

private:
    std::array<ZIRK::Math::Vector2, kCapacity> m_entries{};
    uint32_t m_newest = 0;
    uint32_t m_count = 0;
};
