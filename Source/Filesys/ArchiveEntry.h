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
    // Entries are checked against their checksum when first looked up; a damaged one stays in
    // its slot only to keep the probe chain whole, and is never found.
    bool checked = false;
    bool damaged = false;
    // The entry this one took the place of (same path, earlier load): found again if this one
    // turns out damaged, freed once this one's checksum holds. Owned by the entry table.
    ArchiveEntry* replaced = nullptr;
};

} // namespace ZIRK::Filesys
