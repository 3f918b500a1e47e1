#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "System/SaveChecksum.h"
#include "save/PersistentGameData.h"

namespace {

constexpr size_t kHeaderSize = 16;

// Most inputs would stop at the checksum; sealing them lets the section reader see them all.
std::vector<uint8_t> Sealed(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> file(data, data + size);
    if (size < kHeaderSize + 4)
        return file;
    SaveChecksum checksum(SaveChecksum::MODE_TABLE_CRC, kSaveChecksumStart);
    checksum.Update(file.data() + kHeaderSize, size - kHeaderSize - 4);
    const uint32_t sum = checksum.Finish();
    const uint8_t bytes[4] = {static_cast<uint8_t>(sum), static_cast<uint8_t>(sum >> 8),
                              static_cast<uint8_t>(sum >> 16), static_cast<uint8_t>(sum >> 24)};
    std::memcpy(file.data() + size - 4, bytes, 4);
    return file;
}

} // namespace

// Any save slot file, its checksum made right: read with the checks after loading (with nowhere
// to save to).
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<uint8_t> file = Sealed(data, size);
    PersistentGameData progress;
    progress.Read(file.data(), file.size());
    return 0;
}
