/*
 * Turns the subfolders of a mod folder into the list of entries that the manager's other code
 * walks, and carries out a full reload of that list. ScanMods hands each subfolder to
 * ReadModFolder, which reads its metadata, fills empty fields and settles from marker files and
 * the mods option whether the mod takes part; the list is then sorted and its folders published.
 * The entries in m_mods are the shared state, and shaders hang on them, so ClearMods drops those
 * before the entries go. Scanning appends, so a filled list has to be cleared first, as ReloadMods
 * does.
 */
#include "mods/ModManager.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <memory>

#include "Filesys/FileManager.h"
#include "Filesys/SaveDataManager.h"
#include "Filesys/StreamBase.h"
#include "System/Log.h"
#include "System/XmlDocument.h"
#include "app/SaveDataPaths.h"

ModManager g_ModManager;

namespace {

// Far above any real metadata file.
constexpr uint32_t kMaxMetadataSize = 1024 * 1024;
constexpr const char* kDefaultVersion = "1.0";

std::string LowerCase(std::string text)
{
    // The cast to unsigned char is needed because tolower is undefined for negative values: with a
    // signed char, the byte 0xC3 of a UTF-8 name would arrive as -61 instead of 195.
    for (char& character : text)
        character = static_cast<char>(std::tolower(static_cast<unsigned char>(character)));
    return text;
}

// The file manager keeps the spelling of a mod's folder, which exists, and folds the case of
// the file names inside it.
bool FileExists(const std::string& path)
{
    return ZIRK::Filesys::g_FileManager.Exists(path.c_str());
}

void ReadMetadataFields(const XmlNode& root, ModEntry& mod)
{
    mod.Name = root.FirstChild("name").Text();
    mod.Directory = root.FirstChild("directory").Text();
    mod.Description = root.FirstChild("description").Text();
    mod.Version = root.FirstChild("version").Text();
    mod.Id = root.FirstChild("id").Text();
    mod.Visibility = root.FirstChild("visibility").Text();
    for (XmlNode tag = root.FirstChild("tag"); tag; tag = tag.Next("tag"))
        if (const char* id = tag.Attribute("id"); id != nullptr)
            mod.Tags.emplace_back(id);
}

// ReadModFolder drops a mod on Damaged alone. Missing and Read both go on to ApplyDefaults, so a
// folder without metadata still becomes a mod.
enum class MetadataRead
{
    Missing,
    Read,
    Damaged,
};

MetadataRead ReadMetadataFile(const std::string& path, ModEntry& mod)
{
    std::unique_ptr<ZIRK::Filesys::StreamBase> file(ZIRK::Filesys::g_FileManager.Open(path.c_str()));
    if (!file)
        return MetadataRead::Missing;
    if (file->GetLength() > kMaxMetadataSize)
        return MetadataRead::Damaged;
    // The parser gets a bare pointer without a length, so the extra zero byte is what marks the
    // end of the text.
    std::vector<char> text(file->GetLength() + 1, '\0');
    file->Read(text.data(), 1, file->GetLength());
    file.reset();
    XmlDocument document;
    if (document.ParseInPlace(text.data(), path.c_str(), LOG_ERROR) != XmlDocument::Result::Parsed)
        return MetadataRead::Damaged;
    if (const XmlNode root = document.Root("metadata"))
        ReadMetadataFields(root, mod);
    return MetadataRead::Read;
}

// Empty fields take their defaults; true when any did.
bool ApplyDefaults(const std::string& folderName, ModEntry& mod)
{
    bool applied = false;
    if (mod.Name.empty())
    {
        mod.Name = folderName;
        applied = true;
    }
    if (mod.Directory.empty())
    {
        mod.Directory = folderName;
        applied = true;
    }
    if (mod.Version.empty())
    {
        mod.Version = kDefaultVersion;
        applied = true;
    }
    // Lower-casing does not count as applied, so a spelling such as "MyMod" in the file does not
    // cause a rewrite by itself.
    mod.Directory = LowerCase(mod.Directory);
    return applied;
}

void LogWhyOff(const std::string& folderName, const ModEntry& mod, bool modsAllowed)
{
    // The order matters: a waiting update also clears Selected, so testing Selected first would
    // blame disable.it. A mod that is on falls through every test and logs nothing.
    if (mod.NeedsUpdate)
        Log(LOG_INFO, "[ModManager] mod folder %s is off: its scripts failed and it waits for an update (update.it)\n",
            folderName.c_str());
    else if (!mod.Selected)
        Log(LOG_INFO, "[ModManager] mod folder %s is off: turned off in the mods menu (disable.it)\n", folderName.c_str());
    else if (!modsAllowed)
        Log(LOG_INFO, "[ModManager] mod folder %s is off: mods are turned off in the options\n", folderName.c_str());
}

// Reads one mod folder; null when its metadata is damaged, which is then kept as ".bad".
std::unique_ptr<ModEntry> ReadModFolder(const std::string& folder, const std::string& folderName, bool modsAllowed)
{
    auto mod = std::make_unique<ModEntry>();
    mod->FolderPath = folder + folderName;
    const std::string metadataPath = mod->FolderPath + "/metadata.xml";
    if (ReadMetadataFile(metadataPath, *mod) == MetadataRead::Damaged)
    {
        Log(LOG_WARN, "[ModManager] skipping mod folder %s: its metadata.xml is damaged and is kept as metadata.xml.bad\n",
            folderName.c_str());
        ZIRK::Filesys::g_SaveDataManager.KeepBadFile(metadataPath.c_str());
        return nullptr;
    }
    // This also creates the file for a folder that had none: "MyMod" then gets the name "MyMod",
    // the directory "mymod" and the version "1.0".
    if (ApplyDefaults(folderName, *mod))
        ModManager::WriteMetadata(*mod);
    // The folder's own name now replaces the directory given by the file. This comes after the
    // write above, so the file keeps its own value, and RunModMain compares against this form.
    mod->Directory = LowerCase(folderName);
    mod->ResourcesPath = mod->FolderPath + "/resources/";
    mod->ContentPath = mod->FolderPath + "/content/";
    mod->Selected = !FileExists(mod->FolderPath + "/disable.it");
    // Selected keeps the player's choice even while the mods option is off; Enabled is what
    // loading and drawing test.
    mod->Enabled = mod->Selected && modsAllowed;
    if (FileExists(mod->FolderPath + "/update.it"))
    {
        mod->Selected = false;
        mod->Enabled = false;
        mod->NeedsUpdate = true;
    }
    LogWhyOff(folderName, *mod, modsAllowed);
    return mod;
}

} // namespace

void ModManager::ScanMods()
{
    ScanMods(ModDataPath, Host() == nullptr || Host()->AreModsAllowed());
}

void ModManager::ScanMods(const std::string& folder, bool modsAllowed)
{
    uint32_t count = 0;
    ZIRK::Filesys::DirectoryEntry* entries = ZIRK::Filesys::ListDirectory(folder.c_str(), count);
    for (uint32_t i = 0; i < count; ++i)
    {
        if (entries[i].type != ZIRK::Filesys::DirectoryEntry::TYPE_DIRECTORY)
            continue;
        const std::string folderName = entries[i].name;
        if (folderName == "." || folderName == "..")
            continue;
        if (std::unique_ptr<ModEntry> mod = ReadModFolder(folder, folderName, modsAllowed))
            m_mods.push_back(std::move(mod));
    }
    ZIRK::Filesys::FreeDirectoryListing(entries, count);
    // The comparison goes by byte, so capitals come first: "Zoo" sorts before "apple". Sorting has
    // to precede PublishFolders, which passes the folders on in list order.
    std::sort(m_mods.begin(), m_mods.end(), [](const auto& a, const auto& b) { return a->Name < b->Name; });
    PublishFolders();
}

bool ModManager::WriteMetadata(const ModEntry& mod)
{
    XmlDocument document;
    const XmlNode root = document.AddElement(XmlNode(), "metadata");
    document.AddElement(root, "name", mod.Name);
    document.AddElement(root, "directory", mod.Directory);
    document.AddElement(root, "description", mod.Description);
    document.AddElement(root, "version", mod.Version);
    document.AddElement(root, "visibility", mod.Visibility);
    for (const std::string& tag : mod.Tags)
        document.AddAttribute(document.AddElement(root, "tag"), "id", tag);
    const std::string text = document.Print();
    const std::string path = mod.FolderPath + "/metadata.xml";
    return ZIRK::Filesys::g_SaveDataManager.WriteFileAtomically(path.c_str(), text.data(),
                                                                static_cast<uint32_t>(text.size()));
}

// The comparison is exact, so directory has to be in lower case, as ReadModFolder stored it. The
// search ends at the first enabled match; false covers no match, no script, no host and a script
// that failed.
bool ModManager::RunModMain(const std::string& directory)
{
    for (const auto& mod : m_mods)
    {
        if (!mod->Enabled || mod->Directory != directory)
            continue;
        const std::string script = mod->FolderPath + "/main.lua";
        if (!FileExists(script) || Host() == nullptr)
            return false;
        if (Host()->RunScript(script))
            return true;
        // The player may never open the log: a mod that does nothing is said on the terminal.
        Log(LOG_ERROR, "[ModManager] the main script of mod folder %s failed\n", directory.c_str());
        std::fprintf(stderr, "The mod in %s failed to start: its main script has an error (see the log).\n",
                     mod->FolderPath.c_str());
        return false;
    }
    return false;
}

void ModManager::ClearMods()
{
    // Both calls walk m_mods, so they need the entries still in place. PublishFolders runs after
    // the clearing and therefore hands out empty folder lists.
    ReleaseShaderTargets();
    DeleteShaders();
    m_mods.clear();
    PublishFolders();
}

void ModManager::ReloadMods()
{
    Log(LOG_INFO, "Lua is resetting!\n");
    if (Host() != nullptr)
        Host()->ResetScripting();
    ClearMods();
    // Player types and cards are numbered again by the new mod set, so sprites mapped by
    // the old one would draw another mod's pictures.
    ReleaseModGraphics();
    ScanMods();
    LoadShaders();
    if (Host() != nullptr)
        Host()->ReloadGameContent();
    // The host reloads the game's own content first, so the mods' files are loaded on top of it.
    ReloadContent();
    if (Host() != nullptr)
    {
        Host()->RefreshCharacterMenu();
        Host()->UnloadStages();
    }
}

bool ModManager::AnyModEnabled() const
{
    return std::any_of(m_mods.begin(), m_mods.end(), [](const auto& mod) { return mod->Enabled; });
}

bool ModManager::AreModsActive() const
{
    return AnyModEnabled() && (Host() == nullptr || !Host()->IsModsOffAchievementUnlocked());
}
