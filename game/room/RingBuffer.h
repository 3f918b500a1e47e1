#pragma once

#include <cstdint>
#include <memory>

#include "Math/Vector2.h"

// A fixed-capacity circular buffer of vectors: a push into a full buffer drops the oldest.
class RingBuffer
{
public:
    explicit RingBuffer(int32_t capacity);
    RingBuffer(const RingBuffer& other);
    RingBuffer& operator=(const RingBuffer&) = delete;

    void Push(const ZIRK::Math::Vector2& value);
    // Entry i, 0 being the oldest; i must be below GetCount.
    const ZIRK::Math::Vector2& At(int32_t i) const { return m_data[(m_head + i) % m_capacity]; }
    ZIRK::Math::Vector2& At(int32_t i) { return m_data[(m_head + i) % m_capacity]; }
    const ZIRK::Math::Vector2& Newest() const { return At(m_count - 1); }
    int32_t GetCount() const { return m_count; }
    int32_t GetCapacity() const { return m_capacity; }
    // The entries weighted as a tent whose top stands at count x peak (0 = oldest); zero
    // for an empty buffer.
    ZIRK::Math::Vector2 WeightedAverage(float peak) const;

private:
    std::unique_ptr<ZIRK::Math::Vector2[]> m_data;
    int32_t m_capacity = 0;
    int32_t m_count = 0;
    int32_t m_head = 0;
};
