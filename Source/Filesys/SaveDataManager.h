#pragma once

#include <cstddef>
#include <cstdint>

#include "Filesys/SaveFolderLogSink.h"

namespace ZIRK::Filesys {

class File;

struct DirectoryEntry
{
    enum Type : uint8_t { TYPE_FILE = 1, TYPE_DIRECTORY = 2 };
    uint8_t type = TYPE_FILE;
    char* name = nullptr;
};

// Every file in the per-user save folder is opened through this service. A folder that
// is not writable still reads; only writing is refused.
class SaveDataManagerBase
{
public:
    SaveDataManagerBase() = default;
    SaveDataManagerBase(const SaveDataManagerBase&) = delete;
    SaveDataManagerBase& operator=(const SaveDataManagerBase&) = delete;
    virtual ~SaveDataManagerBase() = default;
    // From here on the log's file opens in the save folder.
    virtual void Init();
    virtual bool IsInitialized() const { return m_initialized; }
    // The log buffers new files in memory again; one already open stays open.
    virtual void Shutdown();
    virtual const char* GetSavePath() const = 0;
    virtual File* OpenRead(const char* path);
    virtual File* OpenWrite(const char* path);
    virtual bool Remove(const char* path) = 0;
    virtual bool MakeDirectory(const char* path) = 0;

    void SetWritable(bool writable) { m_writable = writable; }
    bool IsWritable() const { return m_writable; }

protected:
    void AssertInitialized() const;

    bool m_initialized = false;
    bool m_writable = true;
    SaveFolderLogSink m_logSink{*this};
};

class SaveDataManager : public SaveDataManagerBase
{
public:
    const char* GetSavePath() const override { return ""; }
    File* OpenRead(const char* path) override;
    bool Remove(const char* path) override;
    bool MakeDirectory(const char* path) override;

    // The temporary file of an atomic write is path + this suffix.
    static constexpr const char* kTemporarySuffix = ".tmp";

    // Writes data to a temporary file beside path, flushes it, renames it over path
    // and flushes the folder, so an interrupted write never loses the old file.
    bool WriteFileAtomically(const char* path, const void* data, uint32_t length);
    // Removes the temporary files that interrupted atomic writes left in folder: name + the
    // suffix for each name of ownNames, a path relative to folder where '#' stands for one
    // digit and '*' for any run of characters but '/'. Any other file is the user's and stays.
    // Returns how many were removed.
    uint32_t RemoveStaleTemporaryFiles(const char* folder, const char* const* ownNames, size_t ownNameCount);
    // Whether name has the shape of pattern, as ownNames above describes.
    static bool MatchesNamePattern(const char* name, const char* pattern);
    // Renames path to path + ".bad" so a file that failed to load is kept.
    bool KeepBadFile(const char* path);
};

extern SaveDataManager g_SaveDataManager;

// A new array of outCount entries (free with FreeDirectoryListing), or null
// with outCount 0 when the folder cannot be opened.
DirectoryEntry* ListDirectory(const char* path, uint32_t& outCount);
void FreeDirectoryListing(DirectoryEntry* entries, uint32_t count);

// Creates every missing folder level of the folder part of path.
bool MakeParentDirectories(const char* path);

} // namespace ZIRK::Filesys
