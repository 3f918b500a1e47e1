#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

#include "System/SaveChecksum.h"

// Both directions of the run-state files in one pass: the same call writes a value when
// writing and reads it back when reading, so the writer and the reader cannot disagree on
// the order. Numbers are little-endian; every value goes through the running checksum. A
// read past the end fails and leaves the value as it was.
class RunStateCodec
{
public:
    // Writing, at the version the writer produces.
    explicit RunStateCodec(uint32_t version);
    // Reading the bytes between a file's header and its trailer.
    RunStateCodec(const uint8_t* data, size_t size, uint32_t version);

    bool IsReading() const { return m_data != nullptr; }
    uint32_t Version() const { return m_version; }
    bool AtEnd() const { return m_position >= m_size; }
    size_t Remaining() const { return m_size - m_position; }
    uint32_t Checksum() const { return m_checksum.GetValue(); }
    std::vector<uint8_t>& Output() { return m_out; }

    template <typename T>
    bool Value(T& value)
    {
        static_assert(std::is_arithmetic_v<T> || std::is_enum_v<T>);
        uint8_t bytes[sizeof(T)];
        if (!IsReading())
        {
            ToBytes(value, bytes);
            return Bytes(bytes, sizeof(T));
        }
        if (!Bytes(bytes, sizeof(T)))
            return false;
        FromBytes(bytes, value);
        return true;
    }
    // A bool as one byte; any non-zero byte reads as true.
    bool Flag(bool& value);
    bool Bytes(uint8_t* bytes, size_t size);

    // A count that says how many items of itemBytes each follow: one that the rest of the
    // file cannot hold is refused before anything is allocated for it.
    bool CountFits(uint32_t count, size_t itemBytes) const
    {
        return !IsReading() || (itemBytes > 0 && count <= Remaining() / itemBytes);
    }

private:
    template <typename T>
    static void ToBytes(T value, uint8_t* bytes)
    {
        uint64_t bits = 0;
        std::memcpy(&bits, &value, sizeof(T));
        for (size_t i = 0; i < sizeof(T); ++i)
            bytes[i] = static_cast<uint8_t>(bits >> (8 * i));
    }
    template <typename T>
    static void FromBytes(const uint8_t* bytes, T& value)
    {
        uint64_t bits = 0;
        for (size_t i = 0; i < sizeof(T); ++i)
            bits |= static_cast<uint64_t>(bytes[i]) << (8 * i);
        std::memcpy(&value, &bits, sizeof(T));
    }

    const uint8_t* m_data = nullptr;
    size_t m_size = 0;
    size_t m_position = 0;
    uint32_t m_version;
    SaveChecksum m_checksum{SaveChecksum::MODE_TABLE_CRC, kSaveChecksumStart};
    std::vector<uint8_t> m_out;
};
