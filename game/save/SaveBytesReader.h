#pragma once

#include <cstddef>
#include <cstdint>

// Reads little-endian values from the bytes of a save file's payload; any read past their end
// fails and leaves the value as it was.
class SaveBytesReader
{
public:
    SaveBytesReader(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}

    bool AtEnd() const { return m_position >= m_size; }
    bool U32(uint32_t& value)
    {
        if (m_size - m_position < 4)
            return false;
        const uint8_t* p = m_data + m_position;
        value = static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
                (static_cast<uint32_t>(p[3]) << 24);
        m_position += 4;
        return true;
    }
    bool Byte(uint8_t& value)
    {
        if (m_position >= m_size)
            return false;
        value = m_data[m_position++];
        return true;
    }
    bool Skip(uint64_t bytes)
    {
        if (bytes > m_size - m_position)
            return false;
        m_position += static_cast<size_t>(bytes);
        return true;
    }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_position = 0;
};
