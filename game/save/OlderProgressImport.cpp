#include "save/OlderProgressImport.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <memory>
#include <vector>

#include "System/Log.h"
#include "System/SaveChecksum.h"
#include "save/PersistentGameData.h"
#include "save/RunStateFile.h"
#include "save/SaveBytesReader.h"

namespace {

constexpr size_t kHeaderSize = 16;
constexpr char kHeaders[][kHeaderSize + 1] = {"VEMORNGSAVE06R  ", "VEMORNGSAVE07R  ", "VEMORNGSAVE08R  "};
constexpr int32_t kFirstVersion = 6;
constexpr int32_t kCheckedVersion = 8;
constexpr char kCurrentFolder[] = "Ballads of Vemor Harrowdeep+";
constexpr char kPreviousFolder[] = "Ballads of Vemor Harrowdeep";
// The counters the current numbering inserted.
constexpr int32_t kInsertedCounters[] = {4, 40, 54, 68, 82, 96, 110, 129, 143, 157};

using Record = OlderProgressImport::Record;

struct Section
{
    uint32_t Id;
    const char* CountMessage;
    uint32_t Width;
    uint32_t Capacity;
    uint8_t* (*Field)(Record&);
};

template <auto Member>
uint8_t* FieldOf(Record& record)
{
    return reinterpret_cast<uint8_t*>(&(record.*Member));
}

const Section kSections[] = {
    {1, "Different number of achievements %d/%d\n", 1, OlderProgressImport::kAchievementCount, FieldOf<&Record::Achievements>},
    {2, "Different number of counters %d/%d\n", 4, OlderProgressImport::kCounterCount, FieldOf<&Record::Counters>},
    {3, "Different number of counters %d/%d\n", 4, OlderProgressImport::kLevelCounterCount, FieldOf<&Record::LevelCounters>},
    {4, "Different number of collectibles in collection %d/%d\n", 1, OlderProgressImport::kCollectibleCount,
     FieldOf<&Record::Collectibles>},
    {5, "Different number of minibosses %d/%d\n", 1, OlderProgressImport::kMiniBossCount, FieldOf<&Record::MiniBosses>},
    {6, "Different number of minibosses %d/%d\n", 1, OlderProgressImport::kBossCount, FieldOf<&Record::Bosses>},
    {7, "Different number of challenges %d/%d\n", 1, OlderProgressImport::kChallengeCount, FieldOf<&Record::Challenges>},
    {8, "Different number of cutscenes %d/%d\n", 4, OlderProgressImport::kCutsceneCount, FieldOf<&Record::Cutscenes>},
    {9, "Different number of settings %d/%d\n", 4, 1, FieldOf<&Record::Settings>},
    {10, "Different number of special seeds %d/%d\n", 1, OlderProgressImport::kSpecialSeedCount,
     FieldOf<&Record::SpecialSeeds>},
};


// Items past the capacity are stepped over; a byte item counts when above 0 as a signed byte.
bool ReadSection(SaveBytesReader& in, const Section& section, Record& record)
{
    uint32_t count = 0;
    if (!in.U32(count))
        return false;
    if (count != section.Capacity)
        Log(LOG_INFO, section.CountMessage, static_cast<int>(count), static_cast<int>(section.Capacity));
    const uint32_t stored = std::min(count, section.Capacity);
    uint8_t* field = section.Field(record);
    for (uint32_t i = 0; i < stored; ++i)
    {
        if (section.Width == 1)
        {
            uint8_t byte = 0;
            if (!in.Byte(byte))
                return false;
            field[i] = static_cast<int8_t>(byte) > 0 ? 1 : 0;
            continue;
        }
        uint32_t value = 0;
        if (!in.U32(value))
            return false;
        std::memcpy(field + 4 * i, &value, 4);
    }
    return in.Skip(static_cast<uint64_t>(count - stored) * section.Width);
}

int32_t HeaderVersion(const uint8_t* data, size_t size)
{
    for (int32_t i = 0; i < static_cast<int32_t>(std::size(kHeaders)); ++i)
        if (size >= kHeaderSize && std::memcmp(data, kHeaders[i], kHeaderSize) == 0)
            return kFirstVersion + i;
    return 0;
}

template <typename T, size_t N, typename U, size_t M>
void CopyPrefix(T (&to)[N], const U (&from)[M])
{
    std::copy_n(from, std::min(N, M), to);
}

} // namespace

bool OlderProgressImport::Read(const uint8_t* data, size_t size, Record& record)
{
    const int32_t version = data != nullptr ? HeaderVersion(data, size) : 0;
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
        if (!ReadSection(in, kSections[id - 1], record))
            return false;
    }
    return in.U32(record.SaveCount);
}

int32_t OlderProgressImport::MapCounterIndex(int32_t old)
{
    if (old < 1 || old >= kCounterCount)
        return 0;
    int32_t index = old;
    for (int32_t inserted : kInsertedCounters)
        if (inserted <= index)
            ++index;
    return index;
}

bool OlderProgressImport::Import(PersistentGameData& data, const uint8_t* bytes, size_t size, uint8_t* popUps)
{
    auto old = std::make_unique<Record>();
    if (!Read(bytes, size, *old))
        return false;
    data.Reset(true);
    PersistentGameData::Record& record = data.EditRecord();
    CopyPrefix(record.Achievements, old->Achievements);
    CopyPrefix(record.Bosses, old->Bosses);
    CopyPrefix(record.Challenges, old->Challenges);
    CopyPrefix(record.Collectibles, old->Collectibles);
    // The last old cutscene counter has no place in the current numbering.
    std::copy_n(old->Cutscenes, kCutsceneCount - 1, record.Cutscenes);
    CopyPrefix(record.MiniBosses, old->MiniBosses);
    CopyPrefix(record.LevelCounters, old->LevelCounters);
    record.Settings = old->Settings;
    for (int32_t i = 0; i < kCounterCount; ++i)
        record.Counters[MapCounterIndex(i)] = old->Counters[i];
    data.Dirty = true;
    const uint8_t shown = popUps != nullptr ? *popUps : 0;
    if (popUps != nullptr)
        *popUps = 0;
    data.CheckChallengeUnlocks();
    data.IncreaseEventCounter(0, 0);
    if (popUps != nullptr)
        *popUps = shown;
    data.Save(true);
    return true;
}

bool OlderProgressImport::ImportFromPreviousFolder(PersistentGameData& data, const std::string& slotPath,
                                                   uint8_t* popUps)
{
    std::string path = slotPath;
    const size_t folder = path.find(kCurrentFolder);
    if (folder != std::string::npos)
        path.replace(folder, std::strlen(kCurrentFolder), kPreviousFolder);
    std::vector<uint8_t> bytes;
    bool missing = false;
    if (folder == std::string::npos || !RunStateFile::ReadWholeFile(path, bytes, missing))
    {
        Log(LOG_INFO, "No KT save found!\n");
        return false;
    }
    data.LocalPath = slotPath;
    data.IsValid = Import(data, bytes.data(), bytes.size(), popUps);
    return data.IsValid;
}
