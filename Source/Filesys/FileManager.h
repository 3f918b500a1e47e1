#pragma once

#include <cstdint>

#include "Filesys/FileMap.h"

namespace ZIRK::Filesys {

class StreamBase;
class ArchivedFile;
struct ArchiveEntry;

// Hashes of a resource path; both fold A-Z to lower case and "\\" to "/".
uint32_t HashPathDjb2(const char* path);
uint32_t HashPathFnv(const char* path);
// Plain djb2 over the bytes as given; 0 for a null or empty text.
uint32_t HashStringDjb2(const char* text);

// Turns a resource name into an open stream: language root, then resource root,
// then the bare name; an archive entry wins over a loose file at the same path.
// Tables and roots change, and lookups (which check an entry's checksum the first time)
// run, on the main thread only; the streams it returns may be read on any thread.
class FileManager
{
public:
    static constexpr int kMaxArchives = 32;
    static constexpr uint32_t kEntrySlots = 32768;

    struct ArchiveRecord
    {
        char* path = nullptr;
        // The path as given to LoadArchive, for the messages about its entries.
        char* name = nullptr;
        uint8_t method = 0;
    };

    FileManager() = default;
    FileManager(const FileManager&) = delete;
    FileManager& operator=(const FileManager&) = delete;
    ~FileManager();

    // A new string (delete[]) naming where name was found, or null.
    char* ResolvePath(const char* name);
    bool Exists(const char* name);
    // A new stream owned by the caller, or null.
    StreamBase* Open(const char* name);
    // With out, opens the file for reading into out; without, only tests that it exists.
    bool OpenFromDisk(const char* path, StreamBase** out);
    // With out, also makes a new stream on the entry (null when its archive cannot be opened).
    bool FindEntry(const char* path, ArchivedFile** out);

    void SetLanguageRoot(const char* directory);
    void SetResourceRoot(const char* directory);
    const char* GetLanguageRoot() const { return m_languageRoot; }
    const char* GetResourceRoot() const { return m_resourceRoot; }
    FileMap& GetLanguageMap() { return m_languageMap; }
    FileMap& GetResourceMap() { return m_resourceMap; }

    // Adds every entry of the archive; an entry whose checksum fails when it is first looked
    // up is dropped then, with the message its load would have logged. expectedChecksums
    // (count values, may be null) only marks the entries that match it.
    void LoadArchive(const char* path, const uint32_t* expectedChecksums, uint32_t count);
    const ArchiveRecord& GetArchive(int index) const { return m_archives[index]; }
    int GetArchiveCount() const { return m_archiveCount; }
    // The entry in one slot of the entry table, or null.
    const ArchiveEntry* GetEntry(uint32_t slot) const { return slot < kEntrySlots ? m_entries[slot] : nullptr; }

    // Frees every archive record, entry and root.
    void Clear();

private:
    bool IsPresentUnderRoot(const char* candidate, const FileMap& map);
    int FindArchiveRecord(const char* resolvedPath) const;
    StreamBase* OpenArchiveStream(const char* resolvedPath);
    bool ReadArchiveHeader(StreamBase& stream, const char* path, uint8_t& method, uint32_t& tableOffset,
                           uint32_t& entryCount);
    void LoadEntries(StreamBase& stream, int archiveIndex, const char* path, uint32_t entryCount,
                     const uint32_t* expectedChecksums, uint32_t count);
    bool InsertEntry(ArchiveEntry* entry, const char* archivePath);
    // The slot's entry once its checksum is checked, the entries it replaced standing in for a
    // damaged one; null when none is intact.
    const ArchiveEntry* CheckedEntry(ArchiveEntry*& occupant);

    ArchiveRecord m_archives[kMaxArchives];
    int m_archiveCount = 0;
    ArchiveEntry* m_entries[kEntrySlots] = {};
    char* m_resourceRoot = nullptr;
    char* m_languageRoot = nullptr;
    FileMap m_resourceMap;
    FileMap m_languageMap;
};

extern FileManager g_FileManager;

} // namespace ZIRK::Filesys
