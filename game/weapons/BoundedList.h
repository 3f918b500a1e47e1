#pragma once

#include <array>
#include <cstdint>

// A list of at most N values stored in place, so that the paths rebuilt every frame never
// allocate. An append beyond N is dropped and reported as false.
template <typename T, int32_t N>
class BoundedList
{
public:
    int32_t Size() const { return m_size; }
    bool Empty() const { return m_size == 0; }
    bool Full() const { return m_size == N; }
    void Clear() { m_size = 0; }
    bool Append(const T& value)
    {
        if (m_size == N)
            return false;
        m_items[m_size++] = value;
        return true;
    }
    // Inserts before index (0..Size()); false when full or out of range.
    bool Insert(int32_t index, const T& value)
    {
        if (m_size == N || index < 0 || index > m_size)
            return false;
        for (int32_t i = m_size; i > index; --i)
            m_items[i] = m_items[i - 1];
        m_items[index] = value;
        ++m_size;
        return true;
    }
    void RemoveAt(int32_t index)
    {
        if (index < 0 || index >= m_size)
            return;
        for (int32_t i = index; i + 1 < m_size; ++i)
            m_items[i] = m_items[i + 1];
        --m_size;
    }
    // Keeps the first count values.
    void Truncate(int32_t count)
    {
        if (count >= 0 && count < m_size)
            m_size = count;
    }
    T& operator[](int32_t index) { return m_items[index]; }
    const T& operator[](int32_t index) const { return m_items[index]; }
    T& Back() { return m_items[m_size - 1]; }
    const T& Back() const { return m_items[m_size - 1]; }
    const T* begin() const { return m_items.data(); }
    const T* end() const { return m_items.data() + m_size; }

private:
    std::array<T, N> m_items{};
    int32_t m_size = 0;
};
