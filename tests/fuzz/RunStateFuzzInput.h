#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "System/SaveChecksum.h"

// The run-state files' fuzz input: bytes without the files' header are taken as the payload of
// a current file, so the fuzzer need not find the header first; the trailer is then made to
// match, so the field readers see every input instead of the checksum refusing it.
inline std::vector<uint8_t> RunStateFuzzFile(const uint8_t* data, size_t size)
{
    constexpr size_t kHeaderSize = 16;
    constexpr char kHeader[kHeaderSize + 1] = "VEMORNG_GSR0066";
    constexpr uint32_t kChecksumMask = 0x3C9A61E5u;
    std::vector<uint8_t> file;
    if (size < 11 || std::memcmp(data, kHeader, 11) != 0)
        file.assign(kHeader, kHeader + kHeaderSize);
    file.insert(file.end(), data, data + size);
    file.resize(file.size() + 4);
    SaveChecksum checksum(SaveChecksum::MODE_TABLE_CRC, kSaveChecksumStart);
    if (file.size() >= kHeaderSize + 4)
        checksum.Update(file.data() + kHeaderSize, file.size() - kHeaderSize - 4);
    const uint32_t trailer = checksum.GetValue() ^ kChecksumMask;
    for (size_t i = 0; i < 4; ++i)
        file[file.size() - 4 + i] = static_cast<uint8_t>(trailer >> (8 * i));
    return file;
}
