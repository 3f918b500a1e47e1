/*
 * Computes an entry's checksum by adding each little-endian word to the running value rotated
 * right by one bit, which makes the result depend on word order.
 */
#include "Filesys/ArchiveChecksum.h"

#include <cstring>

namespace ZIRK::Filesys {

ArchiveChecksum::ArchiveChecksum()
    : m_block{}
    , m_value(ArchiveFormat::kChecksumSeed)
{
}

void ArchiveChecksum::FoldBlock(uint32_t bytes)
{
    if (bytes > ArchiveFormat::kChecksumBlockSize)
        bytes = ArchiveFormat::kChecksumBlockSize;
    // Five bytes fold two words, the second taking in buffer bytes 5 to 7 as they stand.
    const uint32_t words = (bytes + 3) / 4;
    for (uint32_t i = 0; i < words; ++i)
    {
        const uint32_t rotated = (m_value >> 1) | (m_value << 31);
        m_value = ArchiveFormat::ReadU32(m_block + i * 4) + rotated;
    }
}

uint32_t ArchiveChecksum::Compute(const uint8_t* data, uint32_t length)
{
    // With length 0 nothing is folded, data is not read and the seed is returned.
    ArchiveChecksum checksum;
    uint32_t offset = 0;
    while (offset < length)
    {
        const uint32_t remaining = length - offset;
        const uint32_t block = remaining < ArchiveFormat::kChecksumBlockSize ? remaining : ArchiveFormat::kChecksumBlockSize;
        std::memcpy(checksum.m_block, data + offset, block);
        checksum.FoldBlock(block);
        offset += block;
    }
    return checksum.GetValue();
}

} // namespace ZIRK::Filesys
