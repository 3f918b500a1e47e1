#pragma once

#include <cstdint>

namespace ZIRK::Filesys { class StreamBase; }

// The table CRC of a save stream's payload: the bytes after its 16-byte header and before
// its 4-byte trailer, from kSaveChecksumStart.
uint32_t ComputeStreamChecksum(ZIRK::Filesys::StreamBase& stream);
