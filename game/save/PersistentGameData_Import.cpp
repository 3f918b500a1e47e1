/*
 * Fills the current progress record from saves of earlier editions, found on disk or in the cloud.
 * Each import decodes into a temporary record first and calls Reset only once that has succeeded,
 * so undecodable input leaves the present progress in place. Arrays that share a numbering are
 * copied by prefix, renumbered counters go through index maps, and FinishImport then runs the
 * unlock rules and saves. The slot's names must be set beforehand, because that save happens
 * inside the import.
 */
#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "Platform/RemoteStorage.h"
#include "System/Log.h"
#include "app/Manager.h"
#include "save/FirstEditionProgress.h"
#include "save/OlderProgressImport.h"
#include "save/PersistentGameData.h"
#include "save/SaveFileBytes.h"

namespace {

// Copies as many elements as both arrays have. An old array of 3 copied into a new one of 5 fills
// indexes 0 to 2 and leaves 3 and 4 as Reset left them; surplus old elements are dropped.
template <typename T, size_t N, typename U, size_t M>
void CopyPrefix(T (&to)[N], const U (&from)[M])
{
    std::copy_n(from, std::min(N, M), to);
}

void CopyFirstEdition(PersistentGameData::Record& record, const FirstEditionProgress::Record& old)
{
    CopyPrefix(record.Achievements, old.Achievements);
    CopyPrefix(record.Bosses, old.Bosses);
    CopyPrefix(record.Challenges, old.Challenges);
    CopyPrefix(record.Collectibles, old.Collectibles);
    CopyPrefix(record.Cutscenes, old.Cutscenes);
    CopyPrefix(record.MiniBosses, old.MiniBosses);
    record.Settings = old.Settings;
    // The mapped index is used unchecked, so the map must return a valid index of Counters for
    // each old number.
    for (int32_t i = 0; i < FirstEditionProgress::kCounterCount; ++i)
        record.Counters[FirstEditionProgress::MapCounterIndex(i)] = old.Counters[i];
    // In increasing old number, so the counters without a place leave the last of them in 0.
    for (int32_t i = 0; i < FirstEditionProgress::kLevelCounterCount; ++i)
        record.LevelCounters[FirstEditionProgress::MapLevelCounterIndex(i)] = old.LevelCounters[i];
}

// The slot's cloud copy is named with this prefix; the previous expansion's with the other.
constexpr const char* kCloudPrefix = "hdp_";
constexpr const char* kPreviousCloudPrefix = "kt_";
// Far larger than any slot file of any edition.
constexpr int32_t kMaxCopySize = 64 * 1024 * 1024;

bool ReadCloudCopy(const std::string& name, std::vector<uint8_t>& bytes)
{
    const ZIRK::Platform::RemoteStorage* storage = ZIRK::Platform::GetRemoteStorage();
    const int32_t size = storage != nullptr ? storage->GetFileSize(name.c_str()) : 0;
    // A missing storage arrives here as size 0, so the pointer is not null past this test.
    if (size <= 0 || size > kMaxCopySize)
        return false;
    bytes.resize(static_cast<size_t>(size));
    // A partial read counts as a failure, though bytes has been resized by then.
    return storage->FileRead(name.c_str(), bytes.data(), size) == size;
}

} // namespace

bool PersistentGameData::ImportOlderSave(const uint8_t* bytes, size_t size)
{
    auto old = std::make_unique<OlderProgressImport::Record>();
    if (!OlderProgressImport::Read(bytes, size, *old))
        return false;
    Reset(true);
    CopyPrefix(m_record.Achievements, old->Achievements);
    CopyPrefix(m_record.Bosses, old->Bosses);
    CopyPrefix(m_record.Challenges, old->Challenges);
    CopyPrefix(m_record.Collectibles, old->Collectibles);
    // The last old cutscene counter has no place in the current numbering.
    std::copy_n(old->Cutscenes, OlderProgressImport::kCutsceneCount - 1, m_record.Cutscenes);
    CopyPrefix(m_record.MiniBosses, old->MiniBosses);
    CopyPrefix(m_record.LevelCounters, old->LevelCounters);
    m_record.Settings = old->Settings;
    for (int32_t i = 0; i < OlderProgressImport::kCounterCount; ++i)
        m_record.Counters[OlderProgressImport::MapCounterIndex(i)] = old->Counters[i];
    FinishImport();
    return true;
}

// The old file is only read. LocalPath names the current slot before the import starts, because
// FinishImport already saves to it.
bool PersistentGameData::ImportHarrowdeepSave(const std::string& slotPath)
{
    const std::string path = OlderProgressImport::PreviousExpansionPath(slotPath);
    std::vector<uint8_t> bytes;
    bool missing = false;
    if (path.empty() || !SaveFileBytes::Read(path, bytes, missing))
    {
        Log(LOG_INFO, "No KT save found!\n");
        return false;
    }
    LocalPath = slotPath;
    IsValid = ImportOlderSave(bytes.data(), bytes.size());
    return IsValid;
}

// Swaps the first "hdp_" in CloudName for "kt_", so "hdp_a.dat" is looked up as "kt_a.dat". A name
// without the prefix fails before the cloud is asked.
bool PersistentGameData::ImportHarrowdeepCloudSave()
{
    std::string name = CloudName;
    const size_t prefix = name.find(kCloudPrefix);
    if (prefix != std::string::npos)
        name.replace(prefix, std::strlen(kCloudPrefix), kPreviousCloudPrefix);
    std::vector<uint8_t> bytes;
    if (prefix == std::string::npos || !ReadCloudCopy(name, bytes))
    {
        Log(LOG_INFO, "The cloud could not find or open KT save file %s.\n", name.c_str());
        return false;
    }
    IsValid = ImportOlderSave(bytes.data(), bytes.size());
    return IsValid;
}

// The path is only the source; the result is saved under the names this object already holds.
bool PersistentGameData::ImportFirstEditionSave(const std::string& path)
{
    auto old = std::make_unique<FirstEditionProgress::Record>();
    if (!FirstEditionProgress::LoadFromDisk(path, *old))
        return false;
    Reset(true);
    CopyFirstEdition(m_record, *old);
    FinishImport();
    return true;
}

bool PersistentGameData::ImportFirstEditionCloudSave(const std::string& name)
{
    Log(LOG_INFO, "Loading the first edition's progress from the cloud: %s.\n", name.c_str());
    std::vector<uint8_t> bytes;
    if (!ReadCloudCopy(name, bytes))
    {
        Log(LOG_INFO, "The cloud could not find or open the first edition's %s.\n", name.c_str());
        return false;
    }
    auto old = std::make_unique<FirstEditionProgress::Record>();
    if (!FirstEditionProgress::Read(bytes.data(), bytes.size(), *old))
        return false;
    Reset(true);
    CopyFirstEdition(m_record, *old);
    FinishImport();
    return true;
}

// The rules run once over the imported progress with the "PopUps" option off, so nothing it
// earns queues a popup; then it is saved at once.
void PersistentGameData::FinishImport()
{
    // Save returns at once unless Dirty is set.
    Dirty = true;
    uint8_t* popUps = g_Manager != nullptr ? &g_Manager->GetOptions().PopUps : nullptr;
    const uint8_t shown = popUps != nullptr ? *popUps : 0;
    if (popUps != nullptr)
        *popUps = 0;
    CheckChallengeUnlocks();
    // Adding 0 leaves the counter as it is but still runs the counter rules.
    IncreaseEventCounter(0, 0);
    if (popUps != nullptr)
        *popUps = shown;
    Save(true);
}
