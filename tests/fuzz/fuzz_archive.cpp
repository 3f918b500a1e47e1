// Loads the input as an archive file, then reads every entry through the decoders
// with seeks in both directions: the entries that loaded, and every raw table
// record as well, so damaged data reach the decoders too.

#include <cstdint>
#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "Filesys/ArchiveEntry.h"
#include "Filesys/ArchiveFormat.h"
#include "Filesys/ArchivedFile.h"
#include "Filesys/FileManager.h"
#include "FuzzScratch.h"

namespace {

namespace AF = ZIRK::Filesys::ArchiveFormat;
using ZIRK::Filesys::g_FileManager;

constexpr uint32_t kMaxBytesPerEntry = 65536;
constexpr uint32_t kMaxRawRecords = 16;

const std::string& ArchivePath()
{
    // Built on the first call only, so later inputs overwrite the same file instead of leaving one
    // per run.
    static const std::string path = [] {
        return MakeFuzzScratchFolder("archive-") + "input.a";
    }();
    return path;
}

bool WriteInput(const uint8_t* data, size_t size)
{
    std::FILE* file = std::fopen(ArchivePath().c_str(), "wb");
    if (file == nullptr)
        return false;
    const bool written = std::fwrite(data, 1, size, file) == size;
    // The close comes first in the condition so that it happens even after a short write. Buffered
    // bytes may reach the disk only here, so a failed close also counts as a failed write.
    return std::fclose(file) == 0 && written;
}

void ReadEntry(const ZIRK::Filesys::ArchiveEntry& entry)
{
    ZIRK::Filesys::ArchivedFile file(&entry);
    uint8_t scratch[4096];
    uint32_t total = 0;
    // The limit is tested before each read, so short reads can carry the total past it by at most
    // 4095 bytes.
    while (total < kMaxBytesPerEntry)
    {
        const uint32_t read = file.Read(scratch, 1, sizeof(scratch));
        if (read == 0)
            break;
        total += read;
    }
    file.Seek(-7, 2);
    file.Read(scratch, 1, 16);
    // Half the entry's length, capped: a length of 1000 gives 500, while 200000 gives 65536
    // instead of 100000. The length may come straight from a damaged record, so it need not match
    // the data.
    file.Seek(static_cast<int32_t>(entry.length / 2 > kMaxBytesPerEntry ? kMaxBytesPerEntry : entry.length / 2), 0);
    file.Read(scratch, 3, 5);
    file.Seek(3, 0);
    char line[ZIRK::Filesys::StreamBase::kLineBufferSize];
    file.ReadLine(line);
    file.Seek(-2, 1);
    file.Read(scratch, 1, 8);
    file.VerifyChecksum();
}

void ReadRawRecords(const uint8_t* data, size_t size)
{
    // The header must be complete before the table offset and entry count are taken from it.
    if (size < AF::kHeaderSize || g_FileManager.GetArchiveCount() == 0)
        return;
    const uint32_t tableOffset = AF::ReadU32(data + AF::kTableOffsetOffset);
    const uint32_t count = AF::ReadU16(data + AF::kEntryCountOffset);
    for (uint32_t i = 0; i < count && i < kMaxRawRecords; ++i)
    {
        // The sum is made in 64 bits because the offset is arbitrary input: in 32 bits, 0xFFFFFFF0
        // plus 16 would wrap to 0 and pass the size check below.
        const uint64_t record = static_cast<uint64_t>(tableOffset) + static_cast<uint64_t>(i) * AF::kEntryRecordSize;
        if (record + AF::kEntryRecordSize > size)
            return;
        const uint8_t* bytes = data + record;
        ZIRK::Filesys::ArchiveEntry entry;
        entry.hash1 = AF::ReadU32(bytes);
        entry.hash2 = AF::ReadU32(bytes + 4);
        entry.offset = AF::ReadU32(bytes + 8);
        entry.length = AF::ReadU32(bytes + 12);
        entry.checksum = AF::ReadU32(bytes + 16);
        ReadEntry(entry);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!WriteInput(data, size))
        return 0;
    g_FileManager.LoadArchive(ArchivePath().c_str(), nullptr, 0);
    for (uint32_t slot = 0; slot < ZIRK::Filesys::FileManager::kEntrySlots; ++slot)
        if (const ZIRK::Filesys::ArchiveEntry* entry = g_FileManager.GetEntry(slot))
            ReadEntry(*entry);
    // Must run before Clear, since it returns at once when no archive is loaded. Clear then
    // empties the manager for the next input.
    ReadRawRecords(data, size);
    g_FileManager.Clear();
    return 0;
}
