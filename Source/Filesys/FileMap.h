#pragma once

#include <cstdint>

namespace ZIRK::Filesys {

// Set of path hashes known to exist under one root. While it is empty the disk is
// asked instead; nothing fills it at present, so the disk is always asked.
class FileMap
{
public:
    static constexpr uint32_t kCapacity = 4096;

    void Clear() { m_count = 0; }
    bool IsEmpty() const { return m_count == 0; }
    // False when the map is full.
    bool Add(uint32_t hash);
    bool Contains(uint32_t hash) const;

private:
    uint32_t m_hashes[kCapacity] = {};
    uint32_t m_count = 0;
};

} // namespace ZIRK::Filesys
