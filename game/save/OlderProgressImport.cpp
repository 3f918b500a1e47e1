/*
 * Recognises a slot file of versions 6 to 8 by its header, decodes it into a Record, and
 * translates old counter numbers and slot paths. Read works in file order: header, trailer
 * checksum, run checksum, sections, save count. The record is filled while the sections are read,
 * so after a false result it may be half filled and must be dropped.
 */
#include "save/OlderProgressImport.h"

#include <cstring>
#include <iterator>

#include "System/Log.h"
#include "System/SaveChecksum.h"
#include "save/ProgressSectionReader.h"
#include "save/SaveBytesReader.h"

namespace {

constexpr size_t kHeaderSize = 16;
// The position gives the version: index 2 is version 6 + 2 = 8, so the order must stay.
constexpr char kHeaders[][kHeaderSize + 1] = {"VEMORNGSAVE06R  ", "VEMORNGSAVE07R  ", "VEMORNGSAVE08R  "};
constexpr int32_t kFirstVersion = 6;
constexpr int32_t kCheckedVersion = 8;
constexpr char kCurrentFolder[] = "Ballads of Vemor Harrowdeep+";
constexpr char kPreviousFolder[] = "Ballads of Vemor Harrowdeep";
constexpr char kFirstEditionFolder[] = "Ballads of Vemor";
// The counters the current numbering inserted.
constexpr int32_t kInsertedCounters[] = {4, 40, 54, 68, 82, 96, 110, 129, 143, 157};

constexpr ProgressSectionReader::Layout kSpecialSeedSection = {
    10, "Different number of special seeds %d/%d\n", 1, OlderProgressImport::kSpecialSeedCount};

int32_t HeaderVersion(const uint8_t* data, size_t size)
{
    for (int32_t i = 0; i < static_cast<int32_t>(std::size(kHeaders)); ++i)
        if (size >= kHeaderSize && std::memcmp(data, kHeaders[i], kHeaderSize) == 0)
            return kFirstVersion + i;
    return 0;
}

// The path with the first folder named from replaced by to; empty when it has no such folder.
std::string InFolder(const std::string& path, const char* from, const char* to)
{
    // Both callers search for the name with its "+", so a path already in an older folder finds no
    // match.
    const size_t folder = path.find(from);
    if (folder == std::string::npos)
        return std::string();
    std::string moved = path;
    moved.replace(folder, std::strlen(from), to);
    return moved;
}

} // namespace

bool OlderProgressImport::Read(const uint8_t* data, size_t size, Record& record)
{
    const int32_t version = data != nullptr ? HeaderVersion(data, size) : 0;
    // At least 20 bytes are needed, or the subtraction of header and trailer below would wrap
    // around.
    if (version == 0 || size < kHeaderSize + 4)
    {
        Log(LOG_INFO, "HarrowdeepPersistentGameData wrong file header (%.16s)\n",
            data != nullptr && size >= kHeaderSize ? reinterpret_cast<const char*>(data) : "");
        return false;
    }
    SaveChecksum checksum(SaveChecksum::MODE_TABLE_CRC, kSaveChecksumStart);
    checksum.Update(data + kHeaderSize, size - kHeaderSize - 4);
    uint32_t stored = 0;
    SaveBytesReader(data + size - 4, 4).U32(stored);
    if (version == kCheckedVersion && checksum.Finish() != stored)
    {
        Log(LOG_WARN, "[warn] HarrowdeepPersistentGameData checksum invalid!\n");
        return false;
    }
    // Versions 6 and 7 keep a trailer nobody checks; every version's payload ends before it.
    SaveBytesReader in(data + kHeaderSize, size - kHeaderSize - 4);
    const uint32_t lastId = version == kFirstVersion ? 9 : 10;
    uint32_t previousId = 0;
    if (!in.U32(record.RunChecksum))
        return false;
    // The save count follows the last section, so the loop has to stop at that section's id and
    // not at the end of the data.
    while (!in.AtEnd() && previousId < lastId)
    {
        uint32_t id = 0;
        uint32_t sectionSize = 0;
        if (!in.U32(id) || !in.U32(sectionSize))
            return false;
        previousId = id;
        if (id < 1 || id > lastId)
        {
            Log(LOG_ERROR, "HarrowdeepPersistentGameData has an unknown section %u\n", id);
            return false;
        }
        // The size field is not passed on; the reader goes by the section's own layout.
        const bool read = id == kSpecialSeedSection.Id
                              ? ProgressSectionReader::Read(in, kSpecialSeedSection, record.SpecialSeeds)
                              : ProgressSectionReader::ReadSharedSection<OlderProgressImport>(in, id, record);
        if (!read)
            return false;
    }
    return in.U32(record.SaveCount);
}

int32_t OlderProgressImport::MapCounterIndex(int32_t old)
{
    if (old < 1 || old >= kCounterCount)
        return 0;
    int32_t index = old;
    // Each number is compared with the index as already shifted, which works only while the list
    // ascends. Old 3 stays 3; old 39 passes 4 and becomes 40, then meets 40 and becomes 41; the
    // last one, 161, passes all ten and becomes 171.
    for (int32_t inserted : kInsertedCounters)
        if (inserted <= index)
            ++index;
    return index;
}

std::string OlderProgressImport::PreviousExpansionPath(const std::string& slotPath)
{
    return InFolder(slotPath, kCurrentFolder, kPreviousFolder);
}

std::string OlderProgressImport::FirstEditionPath(const std::string& slotPath)
{
    return InFolder(slotPath, kCurrentFolder, kFirstEditionFolder);
}
