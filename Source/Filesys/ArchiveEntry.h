#pragma once

#include <cstdint>

namespace ZIRK::Filesys {

// One entry of a loaded archive, owned by the file manager's entry table.
struct ArchiveEntry
{
    uint32_t archiveIndex = 0;
    uint32_t hash1 = 0;
    uint32_t hash2 = 0;
    uint32_t offset = 0;
    uint32_t length = 0;
    uint32_t checksum = 0;
    // The checksum matched the caller's expected list at this entry's index.
    bool listed = false;
};

} // namespace ZIRK::Filesys
