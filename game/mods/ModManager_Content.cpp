/*
 * Finds the enabled mods' content files and feeds them to the host, the item pools and the stage
 * rooms, and publishes which folders those mods add. The methods that walk m_mods do so in its
 * sorted order and skip mods that are off, so a later mod's files are handled after an earlier
 * one's. ReloadContent takes one mod through its content files, its graphics and its main script
 * before it turns to the next.
 */
#include <cstdio>
#include <memory>
#include <vector>

#include "Filesys/FileManager.h"
#include "Filesys/StreamBase.h"
#include "System/Log.h"
#include "System/XmlDocument.h"
#include "core/ContentXmlDocument.h"
#include "core/ResourcePaths.h"
#include "items/ItemPool.h"
#include "mods/ModManager.h"
#include "room/RoomConfig.h"

namespace {

struct ContentFileName
{
    ModContentFile File;
    const char* Name;
};

// LoadModContent goes through this table from top to bottom, so its order is the order in which a
// mod's files reach the host.
constexpr ContentFileName kContentFiles[] = {
    {ModContentFile::Entities, "entities2.xml"},     {ModContentFile::Items, "items.xml"},
    {ModContentFile::PocketItems, "pocketitems.xml"}, {ModContentFile::Costumes, "costumes2.xml"},
    {ModContentFile::Challenges, "challenges.xml"},   {ModContentFile::Players, "players.xml"},
    {ModContentFile::Sounds, "sounds.xml"},           {ModContentFile::Music, "music.xml"},
    {ModContentFile::Nightmares, "nightmares.xml"},
};

// Whether the file parses to its end; its loader reads what it can either way and logs where
// it broke off.
bool ParsesWhole(const std::string& path)
{
    std::unique_ptr<ZIRK::Filesys::StreamBase> file(ZIRK::Filesys::g_FileManager.Open(path.c_str()));
    if (!file || file->GetLength() > ContentXmlDocument::kMaxFileSize)
        return false;
    std::vector<char> text(file->GetLength() + 1, '\0');
    // A short read counts as not whole, as does a file that cannot be opened or exceeds the size
    // limit.
    if (file->Read(text.data(), 1, file->GetLength()) != file->GetLength())
        return false;
    XmlDocument document;
    return document.ParseInPlace(text.data(), path.c_str(), LOG_INFO) == XmlDocument::Result::Parsed;
}

// The player may never open the log: a mod file that is only partly read is said on the terminal.
void ReportDamagedContent(const std::string& path)
{
    Log(LOG_ERROR, "[ModManager] %s is damaged; only what comes before the damage is used\n", path.c_str());
    std::fprintf(stderr, "A mod's content file is damaged: %s (see the log).\n", path.c_str());
}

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
        // The content comes first because LoadModGraphics matches animation names against the
        // player types and cards known by then.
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
        if (!ResourcePaths::Exists(path))
            continue;
        // The check decides only about the message: a damaged file goes to the host all the same.
        if (!ParsesWhole(path))
            ReportDamagedContent(path);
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

void ModManager::LoadItemPools(ItemPool& pools) const
{
    for (const std::string& path : FindContentFiles("itempools.xml"))
        pools.LoadPools(path.c_str(), true);
}

void ModManager::LoadStageRooms(RoomConfig& rooms, StageID stageID) const
{
    const RoomConfig::StageSlot* slot = rooms.GetStage(stageID);
    const std::string roomFile = slot != nullptr ? slot->GetRoomFilePath() : std::string();
    if (roomFile.empty())
        return;
    for (const auto& mod : m_mods)
    {
        if (!mod->Enabled)
            continue;
        Log(LOG_INFO, "[ModManager] load stage %d: %s\n", slot->ID, slot->Name.c_str());
        const std::string path = mod->ContentPath + roomFile;
        // A mod without this file is passed over and the next one is tried. With mods A, B and C,
        // a bad header in B ends the loop: A's file was handled already and C's is not reached.
        if (ResourcePaths::Exists(path) &&
            rooms.AppendStageRooms(stageID, path) == RoomConfig::AddedRooms::BadHeader)
            return;
    }
}

// Both lists are built whole on each call, after a scan and after a clearing: with mods A on, B
// off and C on they hold the folders of A and C, in that order.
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
