/*
 * Loads an image from the path the mod manager resolves for it; a null path gives an empty handle
 * before anything is resolved.
 */
#include <string>

#include "app/Manager.h"
#include "mods/ModManager.h"

ZIRK::Graphics::ImageHandle Manager::LoadImage(const char* path, const ZIRK::Graphics::VertexAttribute* attributes,
                                               bool forceNew)
{
    if (path == nullptr)
        return ZIRK::Graphics::ImageHandle();
    const std::string resolved = g_ModManager.ResolveResourcePath(path);
    return ZIRK::Graphics::g_ImageManager.LoadImage(resolved.c_str(), attributes, forceNew);
}
