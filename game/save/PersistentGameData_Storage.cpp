/*
 * Moves the progress record between memory and its slot, which is a local file or a cloud copy,
 * and keeps dated copies beside the file. Loading tells a missing slot, which leads to an import
 * or a clean start, from an unreadable one, which clears IsValid so that Save will not write over
 * it. Save is the usual way out and passes through SaveToCurrentStorage; Dirty is cleared only
 * when that succeeds, so a failed save is tried again at the next call. Local writes take a lock
 * file first.
 */
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <memory>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "Filesys/Path.h"
#include "Filesys/SaveDataManager.h"
#include "Platform/RemoteStorage.h"
#include "System/Log.h"
#include "app/Manager.h"
#include "app/SaveDataPaths.h"
#include "save/PersistentGameData.h"
#include "save/SaveFileBytes.h"

namespace {

constexpr int32_t kFirstBackupDate = 20000000;
constexpr int32_t kLastBackupDate = 99999999;
constexpr size_t kDateLength = 8;
// Slot files hold a few kilobytes; anything past this is not a slot file.
constexpr off_t kMaxSlotFileSize = 16 * 1024 * 1024;

// Takes ownership of the array JoinPath returns and turns a null result into an empty string.
std::string Joined(const std::string& path)
{
    std::unique_ptr<char[]> joined(ZIRK::Filesys::JoinPath(path.c_str(), nullptr));
    return joined ? std::string(joined.get()) : std::string();
}

// An advisory lock on a file beside the slot file: the slot file itself is replaced by a rename
// on every save, so a lock on it would not outlive the save.
class SlotLock
{
public:
    // A reader waits for a writer to finish, while a writer that finds the lock taken gives up at
    // once. Held stays false if the lock file cannot be opened.
    SlotLock(const std::string& path, bool exclusive)
    {
        m_fd = open((Joined(path) + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (m_fd < 0)
            return;
        // A writer never waits: a slot another process is writing is saved at the next save point.
        m_held = flock(m_fd, exclusive ? LOCK_EX | LOCK_NB : LOCK_SH) == 0;
    }
    // Closing the descriptor releases the lock. The lock file stays, since removing it could let
    // two processes hold locks on different files of the same name.
    ~SlotLock()
    {
        if (m_fd >= 0)
            close(m_fd);
    }
    // A copy would close the same descriptor a second time.
    SlotLock(const SlotLock&) = delete;
    SlotLock& operator=(const SlotLock&) = delete;
    bool Held() const { return m_held; }

private:
    int m_fd = -1;
    bool m_held = false;
};

// Missing and Failed are kept apart because a missing slot may be created anew, while one that
// exists but cannot be read must not be overwritten.
enum class ReadResult
{
    Missing,
    Failed,
    Read,
};

ReadResult ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes)
{
    bool missing = false;
    if (SaveFileBytes::Read(path, bytes, missing, kMaxSlotFileSize))
        return ReadResult::Read;
    return missing ? ReadResult::Missing : ReadResult::Failed;
}

bool UseCloud()
{
    return g_Manager != nullptr && g_Manager->UseCloudSaves();
}

std::string BaseName(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Accepts eight digits followed by a dot, without checking month or day. A shorter name ends in a
// null character, which is no digit, so reading stops there. The date may hold a partial value
// when this returns false.
bool ParseDate(const char* name, int32_t& date)
{
    date = 0;
    for (size_t i = 0; i < kDateLength; ++i)
    {
        if (name[i] < '0' || name[i] > '9')
            return false;
        date = date * 10 + (name[i] - '0');
    }
    return name[kDateLength] == '.';
}

} // namespace

// A nonzero override replaces the clock. The date is packed as year, month, day: tm_year 130,
// tm_mon 0 and tm_mday 5 give 20300105. Comparing two such numbers therefore compares the dates.
int32_t PersistentGameData::Today()
{
    if (s_todayOverride != 0)
        return s_todayOverride;
    const std::time_t now = std::time(nullptr);
    std::tm local = {};
    localtime_r(&now, &local);
    return (local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday;
}

// The local path wins over the cloud name. With neither set the name is empty, which Save takes as
// a run without a slot.
std::string PersistentGameData::GetFileName() const
{
    return BaseName(LocalPath.empty() ? CloudName : LocalPath);
}

std::string PersistentGameData::GetSaveFolder() const
{
    const size_t slash = LocalPath.rfind('/');
    return slash == std::string::npos ? std::string(SaveDataPath) : LocalPath.substr(0, slash + 1);
}

void PersistentGameData::SetReadOnly(bool readOnly)
{
    Log(LOG_INFO, "Setting PersistentGameData ReadOnly to %s\n", readOnly ? "True" : "False");
    ReadOnly = readOnly;
}

// Returns true only when progress was read or imported. False covers both a new slot, which is
// written at once, and an unreadable one, which is reported and left in place.
bool PersistentGameData::LoadFromDisk(const std::string& path)
{
    LocalPath = path;
    Log(LOG_INFO, "Loading PersistentGameData from disk: %s.\n", path.c_str());
    std::vector<uint8_t> bytes;
    ReadResult result;
    {
        // The lock must be gone before the import or SaveLocal below: they take an exclusive lock
        // through another descriptor, which this shared one would refuse even within the same
        // process.
        SlotLock lock(path, false);
        result = ReadWholeFile(path, bytes);
    }
    if (result == ReadResult::Missing)
    {
        Reset(true);
        Log(LOG_INFO, "No PersistentGameData, trying to import KT save.\n");
        if (ImportHarrowdeepSave(path))
        {
            Log(LOG_INFO, "Successfully imported!\n");
            return IsValid;
        }
        // A failed import can leave IsValid false, so the new slot starts from another Reset.
        Reset(true);
        Log(LOG_INFO, "No PersistentGameData yet, creating new one.\n");
        SaveLocal();
        return false;
    }
    IsValid = result == ReadResult::Read && Read(bytes.data(), bytes.size());
    if (!IsValid)
        ReportUnreadable(path, bytes);
    return IsValid;
}

// The damaged file stays where it is until the player restores a copy or starts over, and a
// copy is kept beside it in case they start over; the newest dated copy is named to them.
void PersistentGameData::ReportUnreadable(const std::string& path, const std::vector<uint8_t>& bytes) const
{
    // Empty bytes mean that nothing was read; otherwise the content was read but rejected.
    const char* why = bytes.empty() ? "it is too large or cannot be opened" : "it is damaged";
    Log(LOG_ERROR, "Could not read %s (%s); it is kept and not saved over\n", path.c_str(), why);
    std::fprintf(stderr, "Could not read the save slot %s (%s); it is kept and not saved over\n", path.c_str(), why);
    SaveFileBytes::KeepAsBad(path, bytes);
    Log(LOG_INFO, "A copy of %s is kept as %s.bad\n", path.c_str(), path.c_str());
    std::fprintf(stderr, "A copy of it is kept as %s.bad\n", path.c_str());
    const int32_t date = FindLatestBackupDate();
    if (date == 0)
        return;
    const std::string dated = GetSaveFolder() + std::to_string(date) + "." + GetFileName();
    Log(LOG_INFO, "The dated copy %s can take its place from the save slot menu\n", dated.c_str());
    std::fprintf(stderr, "The dated copy %s can take its place from the save slot menu.\n", dated.c_str());
}

// A copy that is absent or has an unusable size leads to the import and then to a clean state. A
// copy that exists but cannot be read or decoded does not: it only leaves IsValid false.
bool PersistentGameData::LoadFromCloud()
{
    Log(LOG_INFO, "Loading PersistentGameData from the cloud: %s.\n", CloudName.c_str());
    ZIRK::Platform::RemoteStorage* storage = ZIRK::Platform::GetRemoteStorage();
    const int32_t size = storage != nullptr ? storage->GetFileSize(CloudName.c_str()) : 0;
    if (size <= 0 || size > kMaxSlotFileSize)
    {
        Log(LOG_INFO, "The cloud could not find or open %s.\n", CloudName.c_str());
        Reset(true);
        Log(LOG_INFO, "Trying to import KT cloud save.\n");
        if (ImportHarrowdeepCloudSave())
        {
            Log(LOG_INFO, "Successfully imported!\n");
            return true;
        }
        Log(LOG_INFO, "Starting with a clean save state.\n");
        Reset(true);
        return false;
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    const int32_t got = storage->FileRead(CloudName.c_str(), bytes.data(), size);
    IsValid = got == size && Read(bytes.data(), bytes.size());
    return IsValid;
}

// The lock belongs to the path being written, so a dated copy and the slot itself are locked
// separately.
bool PersistentGameData::WriteLocked(const std::string& path, const std::vector<uint8_t>& bytes) const
{
    SlotLock lock(path, true);
    if (!lock.Held())
    {
        Log(LOG_WARN, "%s is being written by another process; saving later\n", path.c_str());
        return false;
    }
    if (!ZIRK::Filesys::g_SaveDataManager.WriteFileAtomically(path.c_str(), bytes.data(), static_cast<uint32_t>(bytes.size())))
    {
        Log(LOG_ERROR, "Could not open %s for writing!\n", path.c_str());
        return false;
    }
    return true;
}

bool PersistentGameData::SaveLocal()
{
    if (LocalPath.empty())
    {
        Log(LOG_ERROR, "PersistentGameData no filename supplied\n");
        return false;
    }
    // Remembered before Write so that a failed save can put the count back and leaves no trace in
    // it.
    const uint32_t saveCount = m_record.SaveCount;
    if (WriteLocked(LocalPath, Write()))
        return true;
    m_record.SaveCount = saveCount;
    return false;
}

bool PersistentGameData::SaveCloud()
{
    Log(LOG_INFO, "Saving PersistentGameData to the cloud: %s.\n", CloudName.c_str());
    ZIRK::Platform::RemoteStorage* storage = ZIRK::Platform::GetRemoteStorage();
    const uint32_t saveCount = m_record.SaveCount;
    const std::vector<uint8_t> bytes = Write();
    if (storage == nullptr || CloudName.empty() ||
        !storage->FileWrite(CloudName.c_str(), bytes.data(), static_cast<int32_t>(bytes.size())))
    {
        Log(LOG_WARN, "[warn] failed to open file.\n");
        m_record.SaveCount = saveCount;
        return false;
    }
    return true;
}

bool PersistentGameData::SaveDatedBackup()
{
    const std::string name = GetFileName();
    if (name.empty())
    {
        Log(LOG_ERROR, "PersistentGameData no filename supplied\n");
        return false;
    }
    char dated[32];
    // A second copy on the same day has the same name and replaces the first.
    std::snprintf(dated, sizeof(dated), "%d.", Today());
    const std::string path = GetSaveFolder() + dated + name;
    const uint32_t saveCount = m_record.SaveCount;
    if (WriteLocked(path, Write()))
        return true;
    m_record.SaveCount = saveCount;
    return false;
}

// A failed cloud save does not fall back to the local file.
bool PersistentGameData::SaveToCurrentStorage()
{
    return UseCloud() ? SaveCloud() : SaveLocal();
}

void PersistentGameData::Save(bool datedBackup)
{
    // A run played without a save slot keeps its progress in memory only.
    if (!Dirty || !IsValid || GetFileName().empty())
        return;
    // The dated copy is a spare; the slot itself decides whether the changes are kept.
    if (datedBackup)
        SaveDatedBackup();
    if (SaveToCurrentStorage())
        Dirty = false;
}

// Returns the newest date whose copy can be decoded, or 0 if there is none. A damaged newer copy
// is passed over in favour of an older one.
int32_t PersistentGameData::FindLatestBackupDate() const
{
    const std::string folder = GetSaveFolder();
    const std::string name = GetFileName();
    uint32_t count = 0;
    ZIRK::Filesys::DirectoryEntry* entries = ZIRK::Filesys::ListDirectory(Joined(folder).c_str(), count);
    int32_t best = 0;
    for (uint32_t i = 0; i < count; ++i)
    {
        const char* entry = entries[i].name;
        int32_t date = 0;
        // The length is tested before the name is compared from its tenth character on: for a slot
        // "a.dat", the entry "20300105.a.dat" matches. Dates no newer than the best are skipped
        // before their file is read.
        if (entries[i].type != ZIRK::Filesys::DirectoryEntry::TYPE_FILE || entry == nullptr ||
            std::strlen(entry) <= kDateLength + 1 || name != entry + kDateLength + 1 || !ParseDate(entry, date) ||
            date <= best)
            continue;
        // Only the format is checked: probing a copy must not save anything.
        std::vector<uint8_t> bytes;
        PersistentGameData probe;
        if (ReadWholeFile(folder + entry, bytes) == ReadResult::Read && probe.ReadFormat(bytes.data(), bytes.size()))
            best = date;
    }
    // Freed only after the loop, because entry points into the listing.
    ZIRK::Filesys::FreeDirectoryListing(entries, count);
    return best;
}

// A date out of range changes nothing. Past that test the present progress is dropped, and if the
// copy cannot be read, IsValid stays false so that Save leaves the slot file alone.
void PersistentGameData::RestoreBackup(int32_t date)
{
    if (date < kFirstBackupDate || date > kLastBackupDate)
        return;
    const std::string kept = LocalPath;
    char dated[32];
    std::snprintf(dated, sizeof(dated), "%d.", date);
    std::vector<uint8_t> bytes;
    Reset(true);
    if (ReadWholeFile(GetSaveFolder() + dated + GetFileName(), bytes) != ReadResult::Read ||
        !ReadFormat(bytes.data(), bytes.size()))
    {
        Log(LOG_ERROR, "The copy of %d could not be read\n", date);
        IsValid = false;
        return;
    }
    // The restored progress belongs to the slot, not to the dated copy it came from.
    LocalPath = kept;
    IsValid = true;
    MarkCutscenesSeen();
    CheckAfterLoad();
    // Needed as a call of its own, since CheckAfterLoad reaches this check only when it unlocks
    // something.
    CheckCollectionProgress();
    Dirty = true;
    // Saves directly instead of through Save(true), so no dated copy is written over during a
    // restore.
    if (SaveToCurrentStorage())
        Dirty = false;
}

// Goes past the IsValid test in Save, so starting over can replace a slot that could not be read.
void PersistentGameData::ResetAndSave(bool alsoSaveCount)
{
    Reset(alsoSaveCount);
    Dirty = true;
    if (SaveToCurrentStorage())
        Dirty = false;
}
