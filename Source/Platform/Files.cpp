/*
 * Wraps POSIX calls for the home folder, folder creation, folder flushing and file attributes.
 * Failures come back as false or as attributes left at their defaults, and no state is kept
 * between calls.
 */
#include "Platform/Files.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace ZIRK::Platform {

bool GetUserProfileDirectory(char* buffer, size_t size)
{
    if (buffer == nullptr || size == 0)
        return false;
    buffer[0] = '\0';
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] == '\0')
        return false;
    size_t length = std::strlen(home);
    // "/home/a//" is cut to "/home/a", while "/" alone is kept.
    while (length > 1 && home[length - 1] == '/')
        --length;
    // The terminator needs a byte too, so length may be at most size - 1.
    if (length >= size)
        return false;
    std::memcpy(buffer, home, length);
    buffer[length] = '\0';
    return true;
}

bool CreateDirectory(const char* path)
{
    if (path == nullptr || path[0] == '\0')
        return false;
    if (mkdir(path, 0755) != 0 && errno != EEXIST)
        return false;
    // EEXIST also comes back when a plain file has this name, so the type decides.
    struct stat info;
    return stat(path, &info) == 0 && S_ISDIR(info.st_mode);
}

bool SyncFolderOf(const char* path)
{
    if (path == nullptr)
        return false;
    const char* slash = std::strrchr(path, '/');
    // "a/b.txt" gives "a", "/b.txt" gives "/" and "b.txt" gives ".".
    const std::string folder = slash == nullptr ? std::string(".") : std::string(path, slash == path ? 1 : slash - path);
    const int descriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    const bool synced = fsync(descriptor) == 0;
    return close(descriptor) == 0 && synced;
}

FileAttributes GetFileAttributes(const char* path)
{
    FileAttributes attributes;
    struct stat info;
    if (path == nullptr || stat(path, &info) != 0)
        return attributes;
    attributes.exists = true;
    attributes.isDirectory = S_ISDIR(info.st_mode);
    attributes.isReadOnly = (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || access(path, W_OK) != 0;
    return attributes;
}

} // namespace ZIRK::Platform
