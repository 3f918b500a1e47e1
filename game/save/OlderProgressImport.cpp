#include "save/OlderProgressImport.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <memory>
#include <vector>

#include "Platform/RemoteStorage.h"
#include "System/Log.h"
#include "System/SaveChecksum.h"
#include "save/FirstEditionProgress.h"
#include "save/PersistentGameData.h"
#include "save/ProgressSectionReader.h"
#include "save/RunStateFile.h"
#include "save/SaveBytesReader.h"

namespace {

constexpr size_t kHeaderSize = 16;
constexpr char kHeaders[][kHeaderSize + 1] = {"VEMORNGSAVE06R  ", "VEMORNGSAVE07R  ", "VEMORNGSAVE08R  "};
constexpr int32_t kFirstVersion = 6;
constexpr int32_t kCheckedVersion = 8;
constexpr char kCurrentFolder[] = "Ballads of Vemor Harrowdeep+";
constexpr char kPreviousFolder[] = "Ballads of Vemor Harrowdeep";
constexpr char kFirstEditionFolder[] = "Ballads of Vemor";
// The counters the current numbering inserted.
constexpr int32_t kInsertedCounters[] = {4, 40, 54, 68, 82, 96, 110, 129, 143, 157};

using Record = OlderProgressImport::Record;

constexpr ProgressSectionReader::Layout kSpecialSeedSection = {
    10, "Different number of special seeds %d/%d\n", 1, OlderProgressImport::kSpecialSeedCount};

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

// The rules run once over the imported progress without popups, then it is saved at once.
void FinishImport(PersistentGameData& data, uint8_t* popUps)
{
    data.Dirty = true;
    const uint8_t shown = popUps != nullptr ? *popUps : 0;
    if (popUps != nullptr)
        *popUps = 0;
    data.CheckChallengeUnlocks();
    data.IncreaseEventCounter(0, 0);
    if (popUps != nullptr)
        *popUps = shown;
    data.Save(true);
}

// The path with the first folder named from replaced by to; empty when it has no such folder.
std::string InFolder(const std::string& path, const char* from, const char* to)
{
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
    FinishImport(data, popUps);
    return true;
}

bool OlderProgressImport::ImportFromPreviousFolder(PersistentGameData& data, const std::string& slotPath,
                                                   uint8_t* popUps)
{
    const std::string path = InFolder(slotPath, kCurrentFolder, kPreviousFolder);
    std::vector<uint8_t> bytes;
    bool missing = false;
    if (path.empty() || !RunStateFile::ReadWholeFile(path, bytes, missing))
    {
        Log(LOG_INFO, "No KT save found!\n");
        return false;
    }
    data.LocalPath = slotPath;
    data.IsValid = Import(data, bytes.data(), bytes.size(), popUps);
    return data.IsValid;
}

bool OlderProgressImport::ImportFirstEdition(PersistentGameData& data, const FirstEditionProgress::Record& old,
                                             uint8_t* popUps)
{
    data.Reset(true);
    PersistentGameData::Record& record = data.EditRecord();
    CopyPrefix(record.Achievements, old.Achievements);
    CopyPrefix(record.Bosses, old.Bosses);
    CopyPrefix(record.Challenges, old.Challenges);
    CopyPrefix(record.Collectibles, old.Collectibles);
    CopyPrefix(record.Cutscenes, old.Cutscenes);
    CopyPrefix(record.MiniBosses, old.MiniBosses);
    record.Settings = old.Settings;
    for (int32_t i = 0; i < FirstEditionProgress::kCounterCount; ++i)
        record.Counters[FirstEditionProgress::MapCounterIndex(i)] = old.Counters[i];
    // In increasing old number, so the counters without a place leave the last of them in 0.
    for (int32_t i = 0; i < FirstEditionProgress::kLevelCounterCount; ++i)
        record.LevelCounters[FirstEditionProgress::MapLevelCounterIndex(i)] = old.LevelCounters[i];
    FinishImport(data, popUps);
    return true;
}

bool OlderProgressImport::ImportFirstEditionSave(PersistentGameData& data, const std::string& path, uint8_t* popUps)
{
    auto old = std::make_unique<FirstEditionProgress::Record>();
    if (!FirstEditionProgress::LoadFromDisk(path, *old))
        return false;
    return ImportFirstEdition(data, *old, popUps);
}

bool OlderProgressImport::ImportFirstEditionCloudSave(PersistentGameData& data, const std::string& name,
                                                      uint8_t* popUps)
{
    Log(LOG_INFO, "Loading the first edition's progress from the cloud: %s.\n", name.c_str());
    const ZIRK::Platform::RemoteStorage* storage = ZIRK::Platform::GetRemoteStorage();
    const int32_t size = storage != nullptr ? storage->GetFileSize(name.c_str()) : 0;
    std::vector<uint8_t> bytes(static_cast<size_t>(std::max(size, 0)));
    if (size <= 0 || storage->FileRead(name.c_str(), bytes.data(), size) != size)
    {
        Log(LOG_INFO, "The cloud could not find or open the first edition's %s.\n", name.c_str());
        return false;
    }
    auto old = std::make_unique<FirstEditionProgress::Record>();
    if (!FirstEditionProgress::Read(bytes.data(), bytes.size(), *old))
        return false;
    return ImportFirstEdition(data, *old, popUps);
}

std::string OlderProgressImport::FirstEditionPath(const std::string& slotPath)
{
    return InFolder(slotPath, kCurrentFolder, kFirstEditionFolder);
}
