#pragma once

#include <filesystem>
#include <string>

// The build folder, found from the running test program (<build>/tests/<program>) rather
// than fixed at configure time, so a copied or moved build runs against its own files.
inline const std::string& BuildDir()
{
    static const std::string dir =
        std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path().string();
    return dir;
}
