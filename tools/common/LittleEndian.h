#pragma once

#include <cstdint>
#include <string>

// Appends values in the little-endian byte order the game's file formats use.
inline void AppendU8(std::string& out, uint8_t value)
{
    out += static_cast<char>(value);
}

inline void AppendU16(std::string& out, uint16_t value)
{
    AppendU8(out, static_cast<uint8_t>(value));
    AppendU8(out, static_cast<uint8_t>(value >> 8));
}

inline void AppendU32(std::string& out, uint32_t value)
{
    AppendU16(out, static_cast<uint16_t>(value));
    AppendU16(out, static_cast<uint16_t>(value >> 16));
}
