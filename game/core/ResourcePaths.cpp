#include "core/ResourcePaths.h"

#include <utility>

#include "Filesys/FileManager.h"

namespace ResourcePaths {

namespace {

std::vector<std::string> s_modFolders;

} // namespace

void SetModResourceFolders(std::vector<std::string> folders)
{
    s_modFolders = std::move(folders);
}

std::string Resolve(const std::string& path)
{
    for (const std::string& folder : s_modFolders)
    {
        std::string candidate = folder + path;
        if (ZIRK::Filesys::g_FileManager.Exists(candidate.c_str()))
            return candidate;
    }
    return path;
}

ZIRK::Graphics::ImageHandle LoadImage(const char* path, const ZIRK::Graphics::VertexAttribute* format, bool forceNew)
{
    if (path == nullptr)
        return ZIRK::Graphics::ImageHandle();
    return ZIRK::Graphics::g_ImageManager.LoadImage(Resolve(path).c_str(), format, forceNew);
}

} // namespace ResourcePaths
