/*
 * Serves a clip from a private copy of its bytes, with the read position kept between 0 and the
 * size.
 */
#include "Video/TheoraMemoryDataSource.h"

#include <cstring>

TheoraMemoryDataSource::TheoraMemoryDataSource(const uint8_t* data, size_t size, const std::string& name)
    : m_data(new uint8_t[size > 0 ? size : 1]), m_size(size), m_name(name)
{
    // An empty clip still gets a one-byte array, but nothing is copied, so data may then be null.
    if (size > 0)
        std::memcpy(m_data, data, size);
}

TheoraMemoryDataSource::~TheoraMemoryDataSource()
{
    delete[] m_data;
}

int TheoraMemoryDataSource::read(void* buffer, int n)
{
    if (n <= 0 || m_position >= m_size)
        return 0;
    const uint64_t left = m_size - m_position;
    // The last read is short: with 10 bytes, position 8 and n 4, it returns 2, and the next one
    // returns 0.
    const int count = left < static_cast<uint64_t>(n) ? static_cast<int>(left) : n;
    std::memcpy(buffer, m_data + m_position, static_cast<size_t>(count));
    m_position += static_cast<uint64_t>(count);
    return count;
}

void TheoraMemoryDataSource::seek(uint64_t position)
{
    // A position past the end becomes the end, so the subtraction in read cannot wrap.
    m_position = position < m_size ? position : m_size;
}
