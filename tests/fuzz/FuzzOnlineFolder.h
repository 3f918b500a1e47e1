#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "Platform/OnlineClient.h"
#include "Platform/RemoteStorage.h"
#include "FuzzScratch.h"

// The local online client started once on a save folder of this process's own; its stored
// files lie in the remote storage folder.
inline const std::string& FuzzOnlineStorageFolder()
{
    static const std::string storage = [] {
        const std::string save = MakeFuzzScratchFolder("online-");
        if (!ZIRK::Platform::StartOnlineClient(save.c_str()))
            __builtin_trap();
        return save + ZIRK::Platform::RemoteStorage::kFolderName;
    }();
    return storage;
}

// The fuzz input as the stored file of that name, written straight (the storage's own write
// syncs the disk, far too slow for every input).
inline void WriteFuzzStoredFile(const std::string& name, const uint8_t* data, size_t size)
{
    FILE* file = std::fopen((FuzzOnlineStorageFolder() + name).c_str(), "wb");
    if (file == nullptr)
        __builtin_trap();
    std::fwrite(data, 1, size, file);
    std::fclose(file);
}
