#pragma once

#include <cstdint>

namespace ZIRK::Filesys {

class StreamBase;
class ArchivedFile;
struct ArchiveEntry;

// Hashes of a resource path; both fold A-Z to lower case and "\\" to "/".
uint32_t HashPathDjb2(const char* path);
uint32_t HashPathFnv(const char* path);
// Plain djb2 over the bytes as given; 0 for a null or empty text.
uint32_t HashStringDjb2(const char* text);

// Set of path hashes known to exist under one root. Nothing fills it, so the disk is asked.
class FileMap
{
public:
    static constexpr uint32_t kCapacity = 4096;
    void Clear() { m_count = 0; }
    bool IsEmpty() const { return m_count == 0; }
    bool Add(uint32_t hash);
    bool Contains(uint32_t hash) const;

private:
    uint32_t m_hashes[kCapacity] = {};
    uint32_t m_count = 0;
};

// Turns a resource name into an open stream: language root, then resource root,
// then the bare name; an archive entry wins over a loose file at the same path.
class FileManager
{
public:
    static constexpr int kMaxArchives = 32;
    static constexpr uint32_t kEntrySlots = 32768;

    struct ArchiveRecord
    {
        char* path = nullptr;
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
    bool OpenFromDisk(const char* path, StreamBase** out);
    bool FindEntry(const char* path, ArchivedFile** out);

    void SetLanguageRoot(const char* directory);
    void SetResourceRoot(const char* directory);
    const char* GetLanguageRoot() const { return m_languageRoot; }
    const char* GetResourceRoot() const { return m_resourceRoot; }

    void LoadArchive(const char* path, const uint32_t* expectedChecksums, uint32_t count);
    const ArchiveRecord& GetArchive(int index) const { return m_archives[index]; }
    int GetArchiveCount() const { return m_archiveCount; }

    // Frees every archive record, entry and root.
    void Clear();

private:
    bool ExistsUnderRoot(const char* candidate, const FileMap& map);
    bool InsertEntry(ArchiveEntry* entry, const char* archivePath);

    ArchiveRecord m_archives[kMaxArchives];
    int m_archiveCount = 0;
    ArchiveEntry** m_entries = nullptr;
    char* m_resourceRoot = nullptr;
    char* m_languageRoot = nullptr;
    FileMap m_resourceMap;
    FileMap m_languageMap;
};

extern FileManager g_FileManager;

} // namespace ZIRK::Filesys
