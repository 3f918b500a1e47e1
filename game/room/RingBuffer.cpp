/*
 * Keeps the latest vectors in a fixed array, where m_head marks the oldest entry and m_count the
 * number in use.
 */
#include "room/RingBuffer.h"

#include <algorithm>

#include "System/Log.h"

using ZIRK::Math::Vector2;

// A negative capacity becomes zero; such a buffer stores nothing.
RingBuffer::RingBuffer(int32_t capacity)
    : m_data(new Vector2[static_cast<size_t>(std::max(capacity, 0))]), m_capacity(std::max(capacity, 0))
{
}

RingBuffer::RingBuffer(const RingBuffer& other)
    : m_data(new Vector2[static_cast<size_t>(other.m_capacity)]), m_capacity(other.m_capacity),
      m_count(other.m_count), m_head(other.m_head)
{
    // Slots are copied in place, so the copied head stays valid.
    std::copy(other.m_data.get(), other.m_data.get() + m_capacity, m_data.get());
}

void RingBuffer::Push(const Vector2& value)
{
    if (m_capacity == 0)
    {
        Log(LOG_ASSERT, "Cannot erase from empty buffer");
        return;
    }
    if (m_count == m_capacity)
    {
        // With capacity 3, head 0 and three entries, head becomes 1, count 2, and the new value
        // lands in freed slot 0.
        m_head = (m_head + 1) % m_capacity;
        --m_count;
    }
    m_data[(m_head + m_count) % m_capacity] = value;
    ++m_count;
}

Vector2 RingBuffer::WeightedAverage(float peak) const
{
    const int32_t n = m_count;
    // Four entries with peak 0.5 put the top at index 2, with weights 1/3, 2/3, 1, 2/3.
    const int32_t k = static_cast<int32_t>(static_cast<float>(n) * peak);
    Vector2 sum;
    float weights = 0.0f;
    for (int32_t i = 0; i < n; ++i)
    {
        const float weight = i <= k ? static_cast<float>(i + 1) / static_cast<float>(k + 1)
                                    : static_cast<float>(n + 1 - i) / static_cast<float>(n + 1 - k);
        sum = sum + At(i) * weight;
        weights += weight;
    }
    return weights > 0.0f ? sum * (1.0f / weights) : Vector2();
}
