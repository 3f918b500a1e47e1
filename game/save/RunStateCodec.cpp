/*
 * Moves raw bytes between a buffer and the codec's values, and feeds what it moves to the checksum
 * in both directions.
 */
#include "save/RunStateCodec.h"

RunStateCodec::RunStateCodec(uint32_t version) : m_version(version)
{
    // A saved run with a few rooms visited is a few hundred kilobytes.
    m_out.reserve(512 * 1024);
}

RunStateCodec::RunStateCodec(const uint8_t* data, size_t size, uint32_t version)
    : m_data(data), m_size(data != nullptr ? size : 0), m_version(version)
{
}

bool RunStateCodec::Flag(bool& value)
{
    uint8_t byte = value ? 1 : 0;
    if (!Value(byte))
        return false;
    value = byte != 0;
    return true;
}

bool RunStateCodec::Bytes(uint8_t* bytes, size_t size)
{
    if (!IsReading())
    {
        m_out.insert(m_out.end(), bytes, bytes + size);
        m_checksum.Update(bytes, size);
        return true;
    }
    // Checked before anything moves, so a refused read leaves the position, the checksum and the
    // destination untouched.
    if (size > Remaining())
        return false;
    std::memcpy(bytes, m_data + m_position, size);
    m_checksum.Update(bytes, size);
    m_position += size;
    return true;
}
