/*
 * Reads, writes, removes and lists files, mostly in the save folder, whose path JoinPath puts
 * before the given name; OwnedPath frees the joined string. Init marks the service ready and
 * routes the log through it, and AssertInitialized reports calls made without that. Writing also
 * needs the writable flag and creates the parent folders first. WriteFileAtomically goes through a
 * temporary file, and RemoveStaleTemporaryFiles clears those that interrupted writes left behind.
 * ListDirectory hands out heap entries that FreeDirectoryListing must release.
 */
#include "Filesys/SaveDataManager.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

#include "Filesys/File.h"
#include "Filesys/Path.h"
#include "Platform/Files.h"
#include "System/Log.h"

namespace ZIRK::Filesys {

SaveDataManager g_SaveDataManager;

namespace {

struct PathDeleter
{
    void operator()(char* p) const { delete[] p; }
};
using OwnedPath = std::unique_ptr<char[], PathDeleter>;

// The caller owns the returned File and must delete it; a failed allocation and a failed open both
// give null.
File* OpenFile(const char* path, bool forWriting)
{
    File* file = new (std::nothrow) File();
    if (file == nullptr)
        return nullptr;
    const bool opened = forWriting ? file->OpenWrite(path) : file->OpenRead(path);
    if (!opened)
    {
        delete file;
        return nullptr;
    }
    return file;
}

} // namespace

bool MakeParentDirectories(const char* path)
{
    OwnedPath joined(JoinPath(path, nullptr));
    if (!joined)
        return false;
    // Starting one character in skips the leading slash of an absolute path, and the text after
    // the last slash is not created: "/a/b/c.sav" makes "/a", then "/a/b".
    for (char* slash = std::strchr(joined.get() + 1, '/'); slash != nullptr; slash = std::strchr(slash + 1, '/'))
    {
        *slash = '\0';
        const bool made = Platform::CreateDirectory(joined.get());
        *slash = '/';
        if (!made)
            return false;
    }
    return true;
}

void SaveDataManagerBase::Init()
{
    m_initialized = true;
    g_LogFile.InstallSink(&m_logSink);
}

void SaveDataManagerBase::Shutdown()
{
    m_initialized = false;
    g_LogFile.InstallSink(nullptr);
}

void SaveDataManagerBase::AssertInitialized() const
{
    if (!m_initialized)
        Log(LOG_ASSERT, "SaveDataManager has not been initialized!\n");
}

// Passes the path on as given, without the save path that OpenWrite adds; the override in
// SaveDataManager does add it.
File* SaveDataManagerBase::OpenRead(const char* path)
{
    AssertInitialized();
    return OpenFile(path, false);
}

File* SaveDataManagerBase::OpenWrite(const char* path)
{
    AssertInitialized();
    if (!m_writable || path == nullptr)
        return nullptr;
    OwnedPath joined(JoinPath(path, GetSavePath()));
    if (!MakeParentDirectories(joined.get()))
        return nullptr;
    return OpenFile(joined.get(), true);
}

File* SaveDataManager::OpenRead(const char* path)
{
    AssertInitialized();
    if (path == nullptr)
        return nullptr;
    OwnedPath joined(JoinPath(path, GetSavePath()));
    return OpenFile(joined.get(), false);
}

bool SaveDataManager::Remove(const char* path)
{
    AssertInitialized();
    OwnedPath joined(JoinPath(path, GetSavePath()));
    return joined && std::remove(joined.get()) == 0;
}

bool SaveDataManager::MakeDirectory(const char* path)
{
    AssertInitialized();
    OwnedPath joined(JoinPath(path, GetSavePath()));
    return joined && Platform::CreateDirectory(joined.get());
}

bool SaveDataManager::WriteFileAtomically(const char* path, const void* data, uint32_t length)
{
    AssertInitialized();
    if (!m_writable || path == nullptr)
        return false;
    OwnedPath joined(JoinPath(path, GetSavePath()));
    if (!MakeParentDirectories(joined.get()))
    {
        Log(LOG_ERROR, "Could not create the folder of %s\n", joined.get());
        return false;
    }
    char temporary[4096];
    // snprintf returns the length it needed, so 4096 or more means the name was cut and would
    // point at some other file.
    if (std::snprintf(temporary, sizeof(temporary), "%s%s", joined.get(), kTemporarySuffix) >= static_cast<int>(sizeof(temporary)))
        return false;
    // O_TRUNC lets a temporary file left by an earlier interrupted write be reused.
    const int fd = open(temporary, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
    {
        Log(LOG_ERROR, "Could not write %s: %s\n", temporary, std::strerror(errno));
        return false;
    }
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    uint32_t written = 0;
    // write may take fewer bytes than asked, so the loop goes on from the count so far. An error
    // or zero ends it, and the short count then fails the check below.
    while (written < length)
    {
        const ssize_t n = write(fd, bytes + written, length - written);
        if (n <= 0)
            break;
        written += static_cast<uint32_t>(n);
    }
    // The data has to reach the disk before the rename, or a power loss could leave path naming an
    // incomplete file. close runs even after a failure, so the descriptor is not leaked.
    const bool synced = written == length && fsync(fd) == 0;
    const bool closed = close(fd) == 0;
    // Both names are in one folder, so rename swaps the file in a single step; until it succeeds
    // the old file is untouched.
    if (!synced || !closed || std::rename(temporary, joined.get()) != 0)
    {
        Log(LOG_ERROR, "Could not write %s: %s\n", joined.get(), std::strerror(errno));
        std::remove(temporary);
        return false;
    }
    // The new file is in place; a folder that cannot be flushed may still lose the rename on power loss.
    if (!Platform::SyncFolderOf(joined.get()))
        Log(LOG_WARN, "Could not flush the folder of %s: %s\n", joined.get(), std::strerror(errno));
    return true;
}

bool SaveDataManager::MatchesNamePattern(const char* name, const char* pattern)
{
    // Both strings advance together: "save#.dat" accepts "save3.dat" but refuses "save12.dat",
    // where '.' meets '2'.
    for (;; ++name, ++pattern)
    {
        if (*pattern == '*')
        {
            // Tries each length for the star, starting with none, by matching the rest of the
            // pattern from there. With "*.sav" and "a.sav" the empty run fails on 'a' and a run of
            // one succeeds. A slash or the end of the name stops the search.
            for (const char* rest = name;; ++rest)
            {
                if (MatchesNamePattern(rest, pattern + 1))
                    return true;
                if (*rest == '\0' || *rest == '/')
                    return false;
            }
        }
        // The terminator is not a digit, so '#' also fails at the end of the name and the loop
        // cannot run past it.
        if (*pattern == '#' ? (*name < '0' || *name > '9') : *name != *pattern)
            return false;
        // The test above found both characters equal, so both strings end here.
        if (*name == '\0')
            return true;
    }
}

uint32_t SaveDataManager::RemoveStaleTemporaryFiles(const char* folder, const char* const* ownNames, size_t ownNameCount)
{
    // The separator test below reads the last character, so an empty folder name has to be turned
    // away first.
    if (folder == nullptr || folder[0] == '\0')
        return 0;
    const char* separator = folder[std::strlen(folder) - 1] == '/' ? "" : "/";
    const size_t suffixLength = std::strlen(kTemporarySuffix);
    uint32_t removed = 0;
    char path[4096];
    for (size_t i = 0; i < ownNameCount; ++i)
    {
        // A pattern names a family of files, so the folder of the pattern is listed.
        const char* slash = std::strrchr(ownNames[i], '/');
        // For "slots/save#.dat" this is 6, so "slots/" is listed below folder; a pattern without a
        // slash gives 0 and folder itself is listed.
        const int folderLength = slash != nullptr ? static_cast<int>(slash - ownNames[i] + 1) : 0;
        if (std::snprintf(path, sizeof(path), "%s%s%.*s", folder, separator, folderLength, ownNames[i]) >=
            static_cast<int>(sizeof(path)))
            continue;
        const size_t listedLength = std::strlen(path);
        DIR* directory = opendir(path);
        if (directory == nullptr)
            continue;
        while (const dirent* entry = readdir(directory))
        {
            const char* name = entry->d_name;
            const size_t length = std::strlen(name);
            if (length <= suffixLength || std::strcmp(name + length - suffixLength, kTemporarySuffix) != 0)
                continue;
            char written[4096];
            // Rebuilds the relative name the write was meant to produce: "slots/" and
            // "save3.dat.tmp" give "slots/save3.dat", which is then held against the pattern.
            std::snprintf(written, sizeof(written), "%.*s%.*s", folderLength, ownNames[i],
                          static_cast<int>(length - suffixLength), name);
            struct stat info;
            // The order matters: remove runs only once the shape, the path length and the file
            // type have passed. lstat does not follow links, so a link or folder with a fitting
            // name stays.
            if (!MatchesNamePattern(written, ownNames[i]) ||
                std::snprintf(path + listedLength, sizeof(path) - listedLength, "%s", name) >=
                    static_cast<int>(sizeof(path) - listedLength) ||
                lstat(path, &info) != 0 || !S_ISREG(info.st_mode) || std::remove(path) != 0)
                continue;
            Log(LOG_INFO, "Removed %s, left by a write that did not finish\n", path);
            ++removed;
        }
        closedir(directory);
        path[listedLength] = '\0';
    }
    return removed;
}

bool SaveDataManager::KeepBadFile(const char* path)
{
    OwnedPath joined(JoinPath(path, GetSavePath()));
    if (!joined)
        return false;
    char bad[4096];
    if (std::snprintf(bad, sizeof(bad), "%s.bad", joined.get()) >= static_cast<int>(sizeof(bad)))
        return false;
    // rename replaces an earlier ".bad" file of the same name, so one damaged copy is kept per
    // path.
    if (std::rename(joined.get(), bad) != 0)
        return false;
    Log(LOG_WARN, "Kept the damaged file as %s\n", bad);
    // The player loses settings or progress here; the log alone is easy to miss.
    std::fprintf(stderr, "Kept the damaged file as %s\n", bad);
    return true;
}

DirectoryEntry* ListDirectory(const char* path, uint32_t& outCount)
{
    outCount = 0;
    OwnedPath joined(JoinPath(path, nullptr));
    if (!joined)
        return nullptr;
    DIR* directory = opendir(joined.get());
    if (directory == nullptr)
        return nullptr;
    uint32_t capacity = 16;
    // Allocated before anything is read, so an empty folder gives a non-null array with count 0,
    // unlike a folder that cannot be opened.
    DirectoryEntry* entries = new DirectoryEntry[capacity];
    while (const dirent* entry = readdir(directory))
    {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
            continue;
        if (outCount == capacity)
        {
            DirectoryEntry* grown = new DirectoryEntry[capacity * 2];
            // The copy carries the name pointers over, so the old array is freed without freeing
            // the names.
            std::memcpy(grown, entries, sizeof(DirectoryEntry) * capacity);
            delete[] entries;
            entries = grown;
            capacity *= 2;
        }
        bool isDirectory = entry->d_type == DT_DIR;
        // Some file systems do not report a type, and a link is reported as a link. fstatat with
        // flag 0 follows it, so a link to a folder counts as a folder and a dangling one as a
        // file.
        if (entry->d_type == DT_UNKNOWN || entry->d_type == DT_LNK)
        {
            struct stat info;
            isDirectory = fstatat(dirfd(directory), entry->d_name, &info, 0) == 0 && S_ISDIR(info.st_mode);
        }
        DirectoryEntry& out = entries[outCount++];
        out.type = isDirectory ? DirectoryEntry::TYPE_DIRECTORY : DirectoryEntry::TYPE_FILE;
        out.name = new char[std::strlen(entry->d_name) + 1];
        std::strcpy(out.name, entry->d_name);
    }
    closedir(directory);
    return entries;
}

// count must be the one ListDirectory gave, since each name is its own allocation.
void FreeDirectoryListing(DirectoryEntry* entries, uint32_t count)
{
    if (entries == nullptr)
        return;
    for (uint32_t i = 0; i < count; ++i)
        delete[] entries[i].name;
    delete[] entries;
}

} // namespace ZIRK::Filesys
