/*
 * Computes a running checksum in one of two ways, picked by the mode. Update hands the bytes to
 * the matching routine, and both keep their result in m_value, so data may arrive in pieces. Word
 * folding also carries up to three bytes between calls, so Finish has to run before the value is
 * complete.
 */
#include "System/SaveChecksum.h"

#include <array>
#include <bit>

namespace {

constexpr uint32_t kCrcPolynomial = 0xEDB88320u;

// Each step shifts right keeping the top bit (an arithmetic shift), unlike the usual CRC-32
// table; the saved files were checksummed with exactly this table.
constexpr std::array<uint32_t, 256> MakeCrcTable()
{
    std::array<uint32_t, 256> table{};
    for (uint32_t i = 0; i < 256; ++i)
    {
        uint32_t c = i;
        for (int bit = 0; bit < 8; ++bit)
        {
            // For i = 1 the first step gives 0xEDB88320; the second shifts that to 0xF6DC4190,
            // where a logical shift would give 0x76DC4190.
            const uint32_t shifted = static_cast<uint32_t>(static_cast<int32_t>(c) >> 1);
            c = ((c & 1) != 0 ? kCrcPolynomial : 0) ^ shifted;
        }
        table[i] = c;
    }
    return table;
}

constexpr std::array<uint32_t, 256> kCrcTable = MakeCrcTable();

} // namespace

SaveChecksum::SaveChecksum(uint8_t mode, uint32_t startValue)
    : m_mode(mode), m_value(startValue)
{
}

void SaveChecksum::Update(const void* data, size_t length)
{
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    if (m_mode == MODE_TABLE_CRC)
        UpdateTableCrc(bytes, length);
    else if (m_mode == MODE_WORD_FOLD)
        UpdateWordFold(bytes, length);
}

uint32_t SaveChecksum::Finish()
{
    if (m_mode == MODE_WORD_FOLD && m_pendingCount > 0)
    {
        for (uint8_t i = m_pendingCount; i < 4; ++i)
            m_pending[i] = 0;
        // Also resets the pending count, so a second Finish returns the same value.
        FoldPendingWord();
    }
    return m_value;
}

void SaveChecksum::UpdateTableCrc(const uint8_t* bytes, size_t length)
{
    // Inverted here and again at the end: the two cancel between calls, so split data gives the
    // same value as one call.
    uint32_t value = ~m_value;
    for (size_t i = 0; i < length; ++i)
        value = kCrcTable[(value ^ bytes[i]) & 0xFF] ^ (value >> 8);
    m_value = ~value;
}

void SaveChecksum::UpdateWordFold(const uint8_t* bytes, size_t length)
{
    for (size_t i = 0; i < length; ++i)
    {
        m_pending[m_pendingCount++] = bytes[i];
        if (m_pendingCount == 4)
            FoldPendingWord();
    }
}

void SaveChecksum::FoldPendingWord()
{
    const uint32_t word = static_cast<uint32_t>(m_pending[0]) | (static_cast<uint32_t>(m_pending[1]) << 8) |
                          (static_cast<uint32_t>(m_pending[2]) << 16) | (static_cast<uint32_t>(m_pending[3]) << 24);
    // The sum wraps at 32 bits: value 1 and word 2 give 0x80000000 + 2 = 0x80000002.
    m_value = std::rotr(m_value, 1) + word;
    m_pendingCount = 0;
}
