#include "core/ResourcePaths.h"
#include "mods/ModManager.h"

namespace {

struct ContentFileName
{
    ModContentFile File;
    const char* Name;
};

constexpr ContentFileName kContentFiles[] = {
    {ModContentFile::Entities, "entities2.xml"},     {ModContentFile::Items, "items.xml"},
    {ModContentFile::PocketItems, "pocketitems.xml"}, {ModContentFile::Costumes, "costumes2.xml"},
    {ModContentFile::Challenges, "challenges.xml"},   {ModContentFile::Players, "players.xml"},
    {ModContentFile::Sounds, "sounds.xml"},           {ModContentFile::Music, "music.xml"},
    {ModContentFile::Nightmares, "nightmares.xml"},
};

} // namespace

std::string ModManager::ResolveResourcePath(const std::string& path) const
{
    return ResourcePaths::Resolve(path);
}

std::vector<std::string> ModManager::FindContentFiles(const char* name) const
{
    std::vector<std::string> files;
    for (const auto& mod : m_mods)
    {
        const std::string path = mod->ContentPath + name;
        if (mod->Enabled && ResourcePaths::Exists(path))
            files.push_back(path);
    }
    return files;
}

void ModManager::ReloadContent()
{
    for (const auto& mod : m_mods)
    {
        if (!mod->Enabled)
            continue;
        LoadModContent(*mod);
        LoadModGraphics(mod->ContentPath + "gfx/");
        RunModMain(mod->Directory);
    }
}

void ModManager::LoadModContent(ModEntry& mod)
{
    if (Host() == nullptr)
        return;
    for (const ContentFileName& file : kContentFiles)
    {
        const std::string path = mod.ContentPath + file.Name;
        if (ResourcePaths::Exists(path))
            Host()->LoadContentFile(file.File, path, mod);
    }
}

void ModManager::LoadCurses()
{
    if (Host() == nullptr)
        return;
    for (const std::string& path : FindContentFiles("curses.xml"))
        Host()->LoadCurses(path);
}

void ModManager::PublishFolders() const
{
    std::vector<std::string> resources;
    std::vector<std::string> content;
    for (const auto& mod : m_mods)
    {
        if (!mod->Enabled)
            continue;
        resources.push_back(mod->ResourcesPath);
        content.push_back(mod->ContentPath);
    }
    ResourcePaths::SetModResourceFolders(std::move(resources));
    ResourcePaths::SetModContentFolders(std::move(content));
}
