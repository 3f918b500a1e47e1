/*
 * Brings the mods folder in line with the workshop items the user subscribes to.
 * UpdateInstalledMods installs subscribed items that are new or have another version, then removes
 * folders of workshop mods whose subscription has ended, and reloads the mod list once at the end
 * if needed. Folder names pass IsPlainFolderName before anything is written or deleted under them.
 */
#include "app/InstalledMods.h"

#include <climits>
#include <cstdlib>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <system_error>
#include <vector>

#include "Filesys/FileManager.h"
#include "Filesys/Path.h"
#include "Filesys/SaveDataManager.h"
#include "Filesys/StreamBase.h"
#include "System/Log.h"
#include "System/TextHelpers.h"
#include "System/UgcManager.h"
#include "System/XmlDocument.h"
#include "app/SaveDataPaths.h"
#include "mods/ModManager.h"

namespace fs = std::filesystem;
using ZIRK::System::g_UgcManager;
using ZIRK::System::UgcManager;

namespace {

constexpr uint32_t kMaxSubscribedItems = 1024;
// Far above any real metadata file.
constexpr uint32_t kMaxMetadataSize = 1024 * 1024;
constexpr const char* kDisableMarker = "disable.it";

// Turns 1.10.2 into 1, 10, 2, so parts compare as numbers and 10 ranks above 9. strtol gives 0 for
// a part that does not start with a number.
std::vector<long> VersionNumbers(const std::string& version)
{
    std::vector<long> numbers;
    for (const std::string& piece : SplitString(version, '.'))
        numbers.push_back(std::strtol(piece.c_str(), nullptr, 10));
    return numbers;
}

// Fails only when the root is missing; a caller that depends on id or directory checks them
// itself, as UpdateFromItem does.
bool ReadMetadata(const XmlDocument& document, ModMetadata& metadata)
{
    const XmlNode root = document.Root("metadata");
    if (!root)
        return false;
    metadata.name = root.FirstChild("name").Text();
    metadata.directory = root.FirstChild("directory").Text();
    metadata.id = root.FirstChild("id").Text();
    metadata.version = root.FirstChild("version").Text();
    return true;
}

// Runs call with paths taken as the user's folders spell them.
template <typename Call>
auto WithPathsAsSpelled(Call call)
{
    // The old setting is put back, not a fixed value, so calls can nest.
    const bool lowerCase = ZIRK::Filesys::g_LowerCasePaths;
    ZIRK::Filesys::g_LowerCasePaths = false;
    auto result = call();
    ZIRK::Filesys::g_LowerCasePaths = lowerCase;
    return result;
}

const ModEntry* FindInstalledMod(const std::string& id)
{
    for (const auto& mod : g_ModManager.GetMods())
        if (mod->Id == id)
            return mod.get();
    return nullptr;
}

bool UpdateFromItem(uint64_t item)
{
    std::string installFolder;
    if ((g_UgcManager.GetItemState(item) & UgcManager::kStateInstalled) == 0 ||
        !g_UgcManager.GetItemInstallFolder(item, installFolder))
        return false;
    ModMetadata metadata;
    if (!LoadModMetadata(installFolder, metadata) || metadata.id.empty() || metadata.directory.empty())
        return false;
    const ModEntry* installed = FindInstalledMod(metadata.id);
    if (installed != nullptr && !IsModUpdateWanted(installed->Version, metadata.version))
        return false;
    // Directory gear and id 123 give gear_123. The removal pass in UpdateInstalledMods looks for
    // the id in the directory name.
    const std::string target = metadata.directory + "_" + metadata.id;
    if (!IsPlainFolderName(target))
    {
        Log(LOG_WARN, "Not installing mod '%s': its folder name would leave the mods folder\n", metadata.name.c_str());
        return false;
    }
    Log(LOG_INFO, "Updating mod '%s'\n", metadata.name.c_str());
    return InstallModCopy(installFolder, target);
}

bool IsNumericId(const std::string& id)
{
    if (id.empty() || id.size() > 20)
        return false;
    for (char c : id)
        if (c < '0' || c > '9')
            return false;
    return std::strtoull(id.c_str(), nullptr, 10) != 0;
}

// Text that is no number would become item 0, so the caller tests IsNumericId first.
bool IsSubscribed(const std::string& id)
{
    const uint64_t item = std::strtoull(id.c_str(), nullptr, 10);
    return (g_UgcManager.GetItemState(item) & UgcManager::kStateSubscribed) != 0;
}

} // namespace

bool ParseModMetadata(char* text, const char* path, ModMetadata& metadata)
{
    XmlDocument document;
    document.ParseInPlace(text, path);
    return ReadMetadata(document, metadata);
}

bool LoadModMetadata(const std::string& installFolder, ModMetadata& metadata)
{
    const std::string path = installFolder + "/metadata.xml";
    std::unique_ptr<ZIRK::Filesys::StreamBase> file(
        WithPathsAsSpelled([&] { return ZIRK::Filesys::g_FileManager.Open(path.c_str()); }));
    if (!file || file->GetLength() > kMaxMetadataSize)
        return false;
    // The extra zero byte ends the text for the parser, and bytes that a short read leaves out are
    // zero as well.
    std::vector<char> text(file->GetLength() + 1, '\0');
    file->Read(text.data(), 1, file->GetLength());
    // Closed here so that this stream is no longer open on the file when KeepBadFile handles it.
    file.reset();
    XmlDocument document;
    if (document.ParseInPlace(text.data(), path.c_str()) == XmlDocument::Result::TooDeep)
    {
        Log(LOG_WARN, "The metadata of mod folder %s is damaged; the item is not installed\n", installFolder.c_str());
        WithPathsAsSpelled([&] { return ZIRK::Filesys::g_SaveDataManager.KeepBadFile(path.c_str()); });
        return false;
    }
    return ReadMetadata(document, metadata);
}

// The first differing part decides: 1.9 to 1.10 is wanted, 2.0 to 1.5 is not. When the shared
// parts agree, a difference in length is enough, so 1.2 against 1.2.0 leads to an update in either
// direction.
bool IsModUpdateWanted(const std::string& installedVersion, const std::string& workshopVersion)
{
    const std::vector<long> installed = VersionNumbers(installedVersion);
    const std::vector<long> workshop = VersionNumbers(workshopVersion);
    for (size_t i = 0; i < installed.size() && i < workshop.size(); ++i)
        if (installed[i] != workshop[i])
            return workshop[i] > installed[i];
    return installed.size() != workshop.size();
}

bool IsPlainFolderName(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\\') == std::string::npos;
}

bool InstallModCopy(const std::string& sourceFolder, const std::string& targetName)
{
    if (!IsPlainFolderName(targetName))
        return false;
    const fs::path target = fs::path(ModDataPath) / targetName;
    const fs::path staging = fs::path(ModDataPath) / (targetName + ".new");
    std::error_code error;
    const bool disabled = fs::exists(target / kDisableMarker, error);
    // Leftovers of a broken-off attempt must go, as fs::copy without an overwrite option reports
    // existing files as errors.
    fs::remove_all(staging, error);
    fs::copy(sourceFolder, staging, fs::copy_options::recursive, error);
    // Each fs call sets error anew, so this tests the copy alone, and the message is logged before
    // remove_all overwrites it. The installed folder is still untouched here.
    if (error)
    {
        Log(LOG_ERROR, "Could not copy mod %s: %s\n", targetName.c_str(), error.message().c_str());
        fs::remove_all(staging, error);
        return false;
    }
    // Opening the stream creates an empty marker file, which carries the disabled state over to
    // the new copy.
    if (disabled)
        std::ofstream(staging / kDisableMarker);
    // The old folder goes first because rename does not replace a directory that has content.
    fs::remove_all(target, error);
    fs::rename(staging, target, error);
    if (error)
    {
        Log(LOG_ERROR, "Could not replace mod %s: %s\n", targetName.c_str(), error.message().c_str());
        return false;
    }
    return true;
}

bool RemoveModFolder(const std::string& name)
{
    // An empty name would make the path the mods folder itself, and two dots its parent.
    if (!IsPlainFolderName(name))
        return false;
    std::error_code error;
    return fs::remove_all(fs::path(ModDataPath) / name, error) > 0;
}

void UpdateInstalledMods()
{
    if (!g_UgcManager.IsEnabled())
        return;
    bool changed = false;
    std::vector<uint64_t> items(kMaxSubscribedItems);
    const uint32_t count = std::min(g_UgcManager.GetSubscribedItems(items.data(), kMaxSubscribedItems), kMaxSubscribedItems);
    // The call stands left of ||, so each item is handled even after changed has become true.
    for (uint32_t i = 0; i < count; ++i)
        changed = UpdateFromItem(items[i]) || changed;

    for (const auto& mod : g_ModManager.GetMods())
    {
        if (IsNumericId(mod->Id) && mod->Directory.find(mod->Id) != std::string::npos && !IsSubscribed(mod->Id))
        {
            // A path mods/gear_123 gives gear_123. Without a slash rfind returns npos, npos + 1 is
            // 0 and the whole path is taken.
            RemoveModFolder(mod->FolderPath.substr(mod->FolderPath.rfind('/') + 1));
            changed = true;
        }
    }
    // Reloading waits until the loop over GetMods has ended, so the list does not change while it
    // is walked.
    if (changed)
        g_ModManager.ReloadMods();
}
