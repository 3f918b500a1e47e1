/*
 * Resolves resource names to streams, using loose files on disk and a hash table of archive
 * entries. LoadArchive reads an archive's header and table, and InsertEntry puts the records into
 * the hash table, the newest in front for a given path. On lookup, Open has ResolvePath settle on
 * a path and then FindEntry probe the table, where CheckedEntry verifies an entry at first use and
 * may fall back to an older one. A root must be set before its map is filled, because setting it
 * clears the map.
 */
#include "Filesys/FileManager.h"

#include <cstring>
#include <new>
#include <sys/stat.h>

#include "Filesys/ArchiveEntry.h"
#include "Filesys/ArchiveFormat.h"
#include "Filesys/ArchivedFile.h"
#include "Filesys/File.h"
#include "Filesys/Path.h"
#include "System/Log.h"

namespace ZIRK::Filesys {

FileManager g_FileManager;

namespace AF = ArchiveFormat;

namespace {

// Masking replaces a modulo and works because kEntrySlots is a power of two: hash 0x12348005 &
// 0x7FFF gives slot 5.
constexpr uint32_t kSlotMask = FileManager::kEntrySlots - 1;

uint8_t FoldPathCharacter(uint8_t c)
{
    if (c >= 'A' && c <= 'Z')
        return static_cast<uint8_t>(c - 'A' + 'a');
    return c == '\\' ? '/' : c;
}

char* CopyString(const char* text)
{
    if (text == nullptr)
        return nullptr;
    const size_t length = std::strlen(text);
    char* copy = new char[length + 1];
    std::memcpy(copy, text, length + 1);
    return copy;
}

// Directories and other special files do not count as present, which is what the regular-file test
// is for.
bool IsFileOnDisk(const char* normalisedPath)
{
    struct stat info;
    return normalisedPath != nullptr && stat(normalisedPath, &info) == 0 && S_ISREG(info.st_mode);
}

// Passing null for %s is undefined, and an archive's name can be null after a failed reload.
const char* Printable(const char* path)
{
    return path != nullptr ? path : "(null)";
}

void DeleteEntry(ArchiveEntry* entry)
{
    while (entry != nullptr)
    {
        // The link is read before the entry holding it is deleted. The whole chain of replaced
        // entries goes, not just the first.
        ArchiveEntry* replaced = entry->replaced;
        delete entry;
        entry = replaced;
    }
}

// Decodes the entry once for its checksum. Done at first lookup rather than at load: decoding
// every entry of every archive was most of the start-up's archive time, for files mostly
// read much later or never.
bool IsIntact(const ArchiveEntry& entry)
{
    ArchivedFile file(&entry);
    return file.VerifyChecksum();
}

} // namespace

// Archive tables store this value and not the path text, so changing the folding or the constants
// would make their entries unfindable. "A" and "a" both give 5381 * 33 + 97 = 177670. A null path
// hashes like an empty one, to 5381.
uint32_t HashPathDjb2(const char* path)
{
    uint32_t h = 5381;
    if (path != nullptr)
        for (const uint8_t* p = reinterpret_cast<const uint8_t*>(path); *p != '\0'; ++p)
            h = h * 33 + FoldPathCharacter(*p);
    return h;
}

// The second half of an entry's identity. As with the first hash, the start value and multiplier
// must agree with what the archives hold.
uint32_t HashPathFnv(const char* path)
{
    uint32_t h = 0x5BB2220Eu;
    if (path != nullptr)
        for (const uint8_t* p = reinterpret_cast<const uint8_t*>(path); *p != '\0'; ++p)
            h = (h ^ FoldPathCharacter(*p)) * 16777619u;
    return h;
}

// Unlike the path hashes, this one keeps case and backslashes distinct, so the keys in a FileMap
// must be made from exactly the same spelling as the candidate path.
uint32_t HashStringDjb2(const char* text)
{
    if (text == nullptr || *text == '\0')
        return 0;
    uint32_t h = 5381;
    for (const uint8_t* p = reinterpret_cast<const uint8_t*>(text); *p != '\0'; ++p)
        h = h * 33 + *p;
    return h;
}

FileManager::~FileManager()
{
    Clear();
}

// A filled map stands in for the disk: a loose file that it does not list is not found under this
// root, even if it exists. With an empty map the disk is asked directly. Archive entries are tried
// in both cases.
bool FileManager::IsPresentUnderRoot(const char* candidate, const FileMap& map)
{
    if (!map.IsEmpty())
    {
        if (map.Contains(HashStringDjb2(candidate)))
            return true;
    }
    else if (IsFileOnDisk(candidate))
    {
        return true;
    }
    return FindEntry(candidate, nullptr);
}

// Tries the language root, the resource root and then the bare name, and returns the first
// candidate that is present. Rejected candidates are freed here, and the one returned belongs to
// the caller. No map covers the bare name, so it goes straight to the disk and the archives.
char* FileManager::ResolvePath(const char* name)
{
    if (name == nullptr)
        return nullptr;
    const char* const roots[2] = {m_languageRoot, m_resourceRoot};
    const FileMap* const maps[2] = {&m_languageMap, &m_resourceMap};
    for (int i = 0; i < 2; ++i)
    {
        if (roots[i] == nullptr)
            continue;
        char* candidate = JoinPath(name, roots[i]);
        if (IsPresentUnderRoot(candidate, *maps[i]))
            return candidate;
        delete[] candidate;
    }
    char* candidate = JoinPath(name, nullptr);
    if (IsFileOnDisk(candidate) || FindEntry(candidate, nullptr))
        return candidate;
    delete[] candidate;
    return nullptr;
}

bool FileManager::Exists(const char* name)
{
    char* resolved = ResolvePath(name);
    delete[] resolved;
    return resolved != nullptr;
}

StreamBase* FileManager::Open(const char* name)
{
    char* resolved = ResolvePath(name);
    if (resolved == nullptr)
        return nullptr;
    StreamBase* stream = nullptr;
    ArchivedFile* entry = nullptr;
    // The archive comes first, so an entry hides a loose file at the same path. The result can
    // still be null here, for example when a map lists a file that is no longer on disk.
    if (FindEntry(resolved, &entry))
        stream = entry;
    else
        OpenFromDisk(resolved, &stream);
    delete[] resolved;
    return stream;
}

bool FileManager::OpenFromDisk(const char* path, StreamBase** out)
{
    if (out != nullptr)
        *out = nullptr;
    char* normalised = JoinPath(path, nullptr);
    const bool present = IsFileOnDisk(normalised);
    delete[] normalised;
    // Without out, the answer is complete at this point and no file is opened.
    if (!present || out == nullptr)
        return present;
    File* file = new (std::nothrow) File();
    if (file == nullptr || !file->OpenRead(path))
    {
        delete file;
        return false;
    }
    *out = file;
    return true;
}

// Takes the slot by reference, so assigning occupant rewrites the table itself. If three archives
// supply a path and the newest entry is damaged but the second is intact, the slot ends up holding
// the second, and the first and third are deleted. Once an entry has been checked, later lookups
// skip the decoding.
const ArchiveEntry* FileManager::CheckedEntry(ArchiveEntry*& occupant)
{
    while (!occupant->checked)
    {
        occupant->checked = true;
        if (IsIntact(*occupant))
        {
            DeleteEntry(occupant->replaced);
            occupant->replaced = nullptr;
            break;
        }
        Log(LOG_INFO, "Failed to load file %x%x from %s, checksum is invalid.\n", occupant->hash1, occupant->hash2,
            Printable(m_archives[occupant->archiveIndex].name));
        // The last damaged entry stays in its slot with this mark. Emptying the slot would end the
        // probe early for entries stored after it.
        occupant->damaged = true;
        if (occupant->replaced == nullptr)
            break;
        // The earlier archive's entry for the path is found again, as if this one never loaded.
        ArchiveEntry* damaged = occupant;
        occupant = damaged->replaced;
        delete damaged;
    }
    return occupant->damaged ? nullptr : occupant;
}

bool FileManager::FindEntry(const char* path, ArchivedFile** out)
{
    if (out != nullptr)
        *out = nullptr;
    if (path == nullptr)
        return false;
    // Entries carry no path, so a match means that both 32-bit hashes agree. The first also
    // selects the starting slot.
    const uint32_t hash1 = HashPathDjb2(path);
    const uint32_t hash2 = HashPathFnv(path);
    uint32_t slot = hash1 & kSlotMask;
    const ArchiveEntry* found = nullptr;
    // An empty slot proves the path is absent, as InsertEntry would have used it. The step limit
    // ends the search when the table has no empty slot.
    for (uint32_t steps = 0; steps < kEntrySlots && m_entries[slot] != nullptr; ++steps)
    {
        if (m_entries[slot]->hash1 == hash1 && m_entries[slot]->hash2 == hash2)
        {
            found = CheckedEntry(m_entries[slot]);
            break;
        }
        slot = (slot + 1) & kSlotMask;
    }
    if (found == nullptr)
        return false;
    if (out == nullptr)
        return true;
    // An entry whose archive has gone cannot be read: let the caller fall back to the disk.
    ArchivedFile* file = new (std::nothrow) ArchivedFile(found);
    if (file == nullptr || !file->IsOpen())
    {
        delete file;
        return false;
    }
    *out = file;
    return true;
}

void FileManager::SetLanguageRoot(const char* directory)
{
    delete[] m_languageRoot;
    m_languageRoot = nullptr;
    if (directory != nullptr)
    {
        const size_t length = std::strlen(directory);
        // Two extra bytes hold the added slash and the terminator; the resource root is stored
        // without an added slash.
        m_languageRoot = new char[length + 2];
        std::memcpy(m_languageRoot, directory, length);
        m_languageRoot[length] = '/';
        m_languageRoot[length + 1] = '\0';
    }
    // The map's keys are hashes of paths that include the root, so they mean nothing under a new
    // one. Until it is refilled, lookups use the disk.
    m_languageMap.Clear();
}

void FileManager::SetResourceRoot(const char* directory)
{
    delete[] m_resourceRoot;
    m_resourceRoot = CopyString(directory);
    m_resourceMap.Clear();
}

// Returns the matching index, or m_archiveCount as the place for a new record, which equals
// kMaxArchives when all are taken. A record whose reload failed keeps its index with a null path,
// hence the null test.
int FileManager::FindArchiveRecord(const char* resolvedPath) const
{
    if (resolvedPath != nullptr)
        for (int i = 0; i < m_archiveCount; ++i)
            if (m_archives[i].path != nullptr && std::strcmp(m_archives[i].path, resolvedPath) == 0)
                return i;
    return m_archiveCount;
}

// The disk wins here, the reverse of Open. The fallback lets an archive be loaded from inside
// another one that is already in the table.
StreamBase* FileManager::OpenArchiveStream(const char* resolvedPath)
{
    if (resolvedPath == nullptr)
        return nullptr;
    StreamBase* stream = nullptr;
    if (OpenFromDisk(resolvedPath, &stream))
        return stream;
    ArchivedFile* entry = nullptr;
    return FindEntry(resolvedPath, &entry) ? entry : nullptr;
}

// A path already recorded reuses its index, and its new entries go in front of the old ones with
// the same hashes. If the file cannot be opened or its header is refused, the record's strings are
// freed and no entries are added.
void FileManager::LoadArchive(const char* path, const uint32_t* expectedChecksums, uint32_t count)
{
    char* resolved = ResolvePath(path);
    const int index = FindArchiveRecord(resolved);
    if (index >= kMaxArchives)
    {
        Log(LOG_INFO, "Cannot load archive file %s, maximum number of archive files exceeded.\n", Printable(path));
        delete[] resolved;
        return;
    }
    ArchiveRecord& record = m_archives[index];
    delete[] record.path;
    record.path = resolved;
    delete[] record.name;
    record.name = CopyString(path);

    StreamBase* stream = OpenArchiveStream(resolved);
    if (stream == nullptr)
        Log(LOG_INFO, "Failed to open %s.\n", Printable(path));
    uint32_t tableOffset = 0;
    uint32_t entryCount = 0;
    if (stream == nullptr || !ReadArchiveHeader(*stream, path, record.method, tableOffset, entryCount))
    {
        delete stream;
        delete[] record.path;
        record.path = nullptr;
        delete[] record.name;
        record.name = nullptr;
        return;
    }
    // Reading the header moved the stream on, so it has to be placed at the table. The cast keeps
    // its value because ReadArchiveHeader refuses offsets above INT32_MAX.
    stream->Seek(static_cast<int32_t>(tableOffset), 0);
    LoadEntries(*stream, index, path, entryCount, expectedChecksums, count);
    delete stream;
    // Raised after a successful load, so the index of a failed new archive is taken by the next
    // one. Reloading index 2 of 5 leaves the count at 5.
    if (index + 1 > m_archiveCount)
        m_archiveCount = index + 1;
}

// The header and the whole entry table must lie inside the file; anything else is refused.
bool FileManager::ReadArchiveHeader(StreamBase& stream, const char* path, uint8_t& method, uint32_t& tableOffset,
                                    uint32_t& entryCount)
{
    uint8_t header[AF::kHeaderSize];
    const uint32_t length = stream.GetLength();
    if (stream.Read(header, 1, AF::kHeaderSize) != AF::kHeaderSize)
    {
        Log(LOG_ERROR, "Failed to load archive %s, its header is truncated.\n", Printable(path));
        return false;
    }
    if (std::memcmp(header, AF::kTag, AF::kTagSize) != 0)
    {
        Log(LOG_ERROR, "Failed to load archive %s, it is not an archive file.\n", Printable(path));
        return false;
    }
    method = header[AF::kMethodOffset];
    tableOffset = AF::ReadU32(header + AF::kTableOffsetOffset);
    entryCount = AF::ReadU16(header + AF::kEntryCountOffset);
    // Summed in 64 bits so that a large offset cannot wrap and pass the test: in 32 bits,
    // 0xFFFFFFF0 plus a table of 0x20 bytes would give 0x10.
    const uint64_t tableEnd = static_cast<uint64_t>(tableOffset) + static_cast<uint64_t>(entryCount) * AF::kEntryRecordSize;
    if (tableOffset > static_cast<uint32_t>(INT32_MAX) || tableEnd > length)
    {
        Log(LOG_ERROR, "Failed to load archive %s, its entry table is truncated.\n", Printable(path));
        return false;
    }
    return true;
}

void FileManager::LoadEntries(StreamBase& stream, int archiveIndex, const char* path, uint32_t entryCount,
                              const uint32_t* expectedChecksums, uint32_t count)
{
    for (uint32_t i = 0; i < entryCount; ++i)
    {
        uint8_t record[AF::kEntryRecordSize];
        // Entries inserted before a short read stay in the table.
        if (stream.Read(record, 1, AF::kEntryRecordSize) != AF::kEntryRecordSize)
        {
            Log(LOG_ERROR, "Failed to load archive %s, its entry table is truncated.\n", Printable(path));
            return;
        }
        ArchiveEntry* entry = new ArchiveEntry();
        entry->archiveIndex = static_cast<uint32_t>(archiveIndex);
        entry->hash1 = AF::ReadU32(record);
        entry->hash2 = AF::ReadU32(record + 4);
        entry->offset = AF::ReadU32(record + 8);
        entry->length = AF::ReadU32(record + 12);
        entry->checksum = AF::ReadU32(record + 16);
        // Expected checksums are matched by position, so they must be in the order of the
        // archive's table. A mismatch or a missing value just leaves the mark unset.
        entry->listed = expectedChecksums != nullptr && i < count && expectedChecksums[i] == entry->checksum;
        InsertEntry(entry, path);
    }
}

// Takes ownership of entry and deletes it when there is no room, so the caller must not use it
// afterwards. It probes from the same slot in the same steps as FindEntry; changing one without
// the other would lose entries. A path already present is still replaced in a full table, because
// every slot is tried.
bool FileManager::InsertEntry(ArchiveEntry* entry, const char* archivePath)
{
    uint32_t slot = entry->hash1 & kSlotMask;
    for (uint32_t probes = 0; probes < kEntrySlots; ++probes)
    {
        ArchiveEntry*& occupant = m_entries[slot];
        if (occupant == nullptr || (occupant->hash1 == entry->hash1 && occupant->hash2 == entry->hash2))
        {
            // A damaged occupant was never found; an unchecked one stays behind the new entry.
            if (occupant != nullptr && !occupant->damaged)
                entry->replaced = occupant;
            else
                DeleteEntry(occupant);
            occupant = entry;
            return true;
        }
        slot = (slot + 1) & kSlotMask;
    }
    Log(LOG_INFO, "Failed to load file %x%x from %s, hash table is already full.\n", entry->hash1, entry->hash2,
        Printable(archivePath));
    delete entry;
    return false;
}

// Leaves the manager empty but usable, with new archives starting again at index 0. Pointers
// obtained from GetEntry, GetLanguageRoot or GetResourceRoot are invalid afterwards.
void FileManager::Clear()
{
    for (ArchiveRecord& record : m_archives)
    {
        delete[] record.path;
        delete[] record.name;
        record = ArchiveRecord{};
    }
    m_archiveCount = 0;
    for (ArchiveEntry*& entry : m_entries)
    {
        DeleteEntry(entry);
        entry = nullptr;
    }
    delete[] m_resourceRoot;
    m_resourceRoot = nullptr;
    delete[] m_languageRoot;
    m_languageRoot = nullptr;
    m_resourceMap.Clear();
    m_languageMap.Clear();
}

} // namespace ZIRK::Filesys
