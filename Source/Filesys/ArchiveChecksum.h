#pragma once

#include <cstdint>

#include "Filesys/ArchiveFormat.h"

namespace ZIRK::Filesys {

// The checksum stored with every archive entry. Data are fed in blocks of at most
// kChecksumBlockSize bytes through one block buffer; each block is folded as whole
// little-endian words, so a short last block folds what the buffer still holds
// from the block before (zeros in the first).
class ArchiveChecksum
{
public:
    ArchiveChecksum();

    uint8_t* GetBlock() { return m_block; }
    // Folds the first bytes of the block buffer, rounded up to whole words.
    void FoldBlock(uint32_t bytes);
    uint32_t GetValue() const { return m_value; }

    // The checksum of length bytes, computed exactly as a reader computes it.
    static uint32_t Compute(const uint8_t* data, uint32_t length);

private:
    uint8_t m_block[ArchiveFormat::kChecksumBlockSize];
    uint32_t m_value;
};

} // namespace ZIRK::Filesys
