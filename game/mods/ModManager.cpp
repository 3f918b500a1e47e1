#include "mods/ModManager.h"

#include "app/SaveDataPaths.h"
#include "core/ResourcePaths.h"

ModManager g_ModManager;

std::string ModManager::ResolveResourcePath(const std::string& path) const
{
    return ResourcePaths::Resolve(path);
}

void ModManager::ScanMods()
{
    PublishResourceFolders();
}

void ModManager::ReloadMods()
{
    ScanMods();
}

void ModManager::PublishResourceFolders() const
{
    std::vector<std::string> folders;
    for (const Mod& mod : m_mods)
    {
        if (mod.enabled)
            folders.push_back(std::string(ModDataPath) + mod.directory + "/resources/");
    }
    ResourcePaths::SetModResourceFolders(std::move(folders));
}
