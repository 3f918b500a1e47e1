#pragma once

#include <cstddef>

namespace ZIRK::Platform {

// The user's home folder ($HOME), without a trailing "/". False when it is
// unset, empty or longer than the buffer allows.
bool GetUserProfileDirectory(char* buffer, size_t size);

// Creates one folder level; a folder already there is fine. True when path
// is a folder afterwards.
bool CreateDirectory(const char* path);

// Flushes the folder that holds path, so a rename into it survives a power loss.
// False when the folder cannot be opened or flushed.
bool SyncFolderOf(const char* path);

struct FileAttributes
{
    bool exists = false;
    bool isDirectory = false;
    // No write permission bit is set, or this user cannot write it.
    bool isReadOnly = false;
};

FileAttributes GetFileAttributes(const char* path);

} // namespace ZIRK::Platform
