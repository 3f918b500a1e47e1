#pragma once

#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

// A folder of this process's own for the files a target writes, made on first call. It lies in
// TMPDIR when that is set, so the fuzz script can give each target a folder it removes after.
inline std::string MakeFuzzScratchFolder(const char* kind)
{
    const char* base = std::getenv("TMPDIR");
    std::string folder = (base != nullptr && base[0] != '\0') ? base : "/tmp";
    if (folder.back() != '/')
        folder += '/';
    folder += std::string("zirkfuzz-") + kind + std::to_string(getpid()) + "/";
    mkdir(folder.c_str(), 0700);
    return folder;
}
