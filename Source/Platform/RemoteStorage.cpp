/*
 * Stores whole files by plain name in one folder below the save folder. Init fills m_folder and
 * Shutdown empties it; other code gets the storage through GetRemoteStorage, which is null while
 * it cannot be used. Every file operation builds its path with MakePath, which refuses unsuitable
 * names. Writes go to a temporary file that then replaces the old one.
 */
#include "Platform/RemoteStorage.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "Platform/Files.h"

namespace ZIRK::Platform {

RemoteStorage g_RemoteStorage;

namespace {

bool g_remoteStorageAvailable = true;

bool IsPlainFileName(const char* name)
{
    if (name == nullptr || name[0] == '\0' || std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
        return false;
    // Without separators the name can only mean an entry directly in the folder.
    return std::strpbrk(name, "/\\") == nullptr;
}

bool WriteAll(int descriptor, const uint8_t* data, size_t size)
{
    size_t written = 0;
    while (written < size)
    {
        // write may take only part of the data, so the loop goes on from what was accepted. A
        // signal interruption is retried.
        const ssize_t n = write(descriptor, data + written, size - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        written += static_cast<size_t>(n);
    }
    return true;
}

} // namespace

RemoteStorage* GetRemoteStorage()
{
    return g_remoteStorageAvailable && g_RemoteStorage.IsInitialized() ? &g_RemoteStorage : nullptr;
}

void SetRemoteStorageAvailable(bool available)
{
    g_remoteStorageAvailable = available;
}

bool RemoteStorage::Init(const char* saveFolder)
{
    // Emptied first, so a failed Init does not leave an earlier folder in use.
    m_folder[0] = '\0';
    if (saveFolder == nullptr)
        return false;
    char folder[kMaxPathLength];
    // Nothing is put between the parts, so they must bring their own slashes; MakePath appends the
    // name to m_folder the same way.
    const int length = std::snprintf(folder, sizeof(folder), "%s%s", saveFolder, kFolderName);
    // snprintf returns the length it needed, so a result equal to the buffer size already means a
    // cut path.
    if (length < 0 || length >= static_cast<int>(sizeof(folder)))
        return false;
    if (!CreateDirectory(folder))
        return false;
    std::memcpy(m_folder, folder, static_cast<size_t>(length) + 1);
    return true;
}

void RemoteStorage::Shutdown()
{
    m_folder[0] = '\0';
}

bool RemoteStorage::MakePath(const char* name, char* out) const
{
    if (!IsInitialized() || !IsPlainFileName(name))
        return false;
    const int length = std::snprintf(out, kMaxPathLength, "%s%s", m_folder, name);
    return length > 0 && length < static_cast<int>(kMaxPathLength);
}

bool RemoteStorage::FileExists(const char* name) const
{
    char path[kMaxPathLength];
    struct stat info;
    return MakePath(name, path) && stat(path, &info) == 0 && S_ISREG(info.st_mode);
}

int32_t RemoteStorage::GetFileSize(const char* name) const
{
    char path[kMaxPathLength];
    struct stat info;
    // 0 stands for an empty file as well as for a missing or oversized one.
    if (!MakePath(name, path) || stat(path, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > INT32_MAX)
        return 0;
    return static_cast<int32_t>(info.st_size);
}

int32_t RemoteStorage::FileRead(const char* name, void* data, int32_t size) const
{
    char path[kMaxPathLength];
    if (data == nullptr || size <= 0 || !MakePath(name, path))
        return 0;
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr)
        return 0;
    const size_t read = std::fread(data, 1, static_cast<size_t>(size), file);
    std::fclose(file);
    return static_cast<int32_t>(read);
}

bool RemoteStorage::FileWrite(const char* name, const void* data, int32_t size)
{
    char path[kMaxPathLength];
    char temporary[kMaxPathLength + 8];
    if (size < 0 || (data == nullptr && size > 0) || !MakePath(name, path))
        return false;
    // The 8 extra bytes leave room for ".tmp" after the longest path.
    std::snprintf(temporary, sizeof(temporary), "%s.tmp", path);
    const int descriptor = open(temporary, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (descriptor < 0)
        return false;
    // Flushed before the rename, or a power loss could leave the final name on incomplete data.
    const bool written = WriteAll(descriptor, static_cast<const uint8_t*>(data), static_cast<size_t>(size)) &&
                         fsync(descriptor) == 0;
    const bool closed = close(descriptor) == 0;
    // rename replaces the old file in one step, so a failure up to here leaves the previous
    // content intact.
    if (!written || !closed || std::rename(temporary, path) != 0)
    {
        std::remove(temporary);
        return false;
    }
    // The new file is already in place, so a failed folder flush does not fail the write.
    SyncFolderOf(path);
    return true;
}

bool RemoteStorage::FileDelete(const char* name)
{
    char path[kMaxPathLength];
    // Deleting a file that does not exist returns false.
    return MakePath(name, path) && std::remove(path) == 0;
}

} // namespace ZIRK::Platform
