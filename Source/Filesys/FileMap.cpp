/*
 * Keeps path hashes in a fixed array searched from the front; a hash already present is accepted
 * even when the array is full.
 */
#include "Filesys/FileMap.h"

namespace ZIRK::Filesys {

bool FileMap::Add(uint32_t hash)
{
    if (Contains(hash))
        return true;
    if (m_count == kCapacity)
        return false;
    m_hashes[m_count++] = hash;
    return true;
}

bool FileMap::Contains(uint32_t hash) const
{
    for (uint32_t i = 0; i < m_count; ++i)
        if (m_hashes[i] == hash)
            return true;
    return false;
}

} // namespace ZIRK::Filesys
