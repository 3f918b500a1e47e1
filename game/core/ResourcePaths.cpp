/*
 * Finds the path a resource is opened under by trying each mod folder in list order before falling
 * back to the path as given. Each setter replaces its whole list. The resource list steers
 * Resolve, and through it LoadImage, while the content list is only kept for callers to read.
 */
#include "core/ResourcePaths.h"

#include <utility>

#include "Filesys/FileManager.h"

namespace ResourcePaths {

namespace {

std::vector<std::string> s_modFolders;
std::vector<std::string> s_modContentFolders;

} // namespace

void SetModResourceFolders(std::vector<std::string> folders)
{
    s_modFolders = std::move(folders);
}

void SetModContentFolders(std::vector<std::string> folders)
{
    s_modContentFolders = std::move(folders);
}

const std::vector<std::string>& GetModContentFolders()
{
    return s_modContentFolders;
}

bool Exists(const std::string& path)
{
    return ZIRK::Filesys::g_FileManager.Exists(path.c_str());
}

std::string Resolve(const std::string& path)
{
    for (const std::string& folder : s_modFolders)
    {
        // Plain joining, so "mods/a/" and "gfx/x.png" give "mods/a/gfx/x.png"; the folder must
        // bring its own slash.
        std::string candidate = folder + path;
        if (ZIRK::Filesys::g_FileManager.Exists(candidate.c_str()))
            return candidate;
    }
    return path;
}

ZIRK::Graphics::ImageHandle LoadImage(const char* path, const ZIRK::Graphics::VertexAttribute* format, bool forceNew)
{
    // Checked before Resolve, because building a std::string from a null pointer is undefined.
    if (path == nullptr)
        return ZIRK::Graphics::ImageHandle();
    return ZIRK::Graphics::g_ImageManager.LoadImage(Resolve(path).c_str(), format, forceNew);
}

} // namespace ResourcePaths
