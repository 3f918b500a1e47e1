#include "mods/ModManager.h"

ModManager g_ModManager;

std::string ModManager::ResolveResourcePath(const std::string& path) const
{
    return path;
}
