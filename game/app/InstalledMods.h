#pragma once

#include <string>

// What a user-content item says about the mod it holds.
struct ModMetadata
{
    std::string name;
    std::string directory;
    std::string id;
    std::string version;
};

// Reads a "metadata.xml" document (zero-terminated text, changed while parsed); false
// without its "metadata" root. path only names the file in messages.
bool ParseModMetadata(char* text, const char* path, ModMetadata& metadata);
// Reads the "metadata.xml" of a content item's folder, by its absolute path as the user's
// folders spell it. A file nested too deeply to parse is kept as ".bad", so the item is
// passed over from then on.
bool LoadModMetadata(const std::string& installFolder, ModMetadata& metadata);

// Brings the modding folder in line with the user's subscribed content, when that service
// runs: newer subscribed items are copied in, unsubscribed ones removed, and the mods reloaded
// when anything changed.
void UpdateInstalledMods();

// Whether a workshop version replaces the installed one: the first differing number decides;
// with all shared numbers equal, a different count of numbers does.
bool IsModUpdateWanted(const std::string& installedVersion, const std::string& workshopVersion);

// A folder name from outside that stays inside the modding folder: not empty, no path
// separators, not "." or "..".
bool IsPlainFolderName(const std::string& name);

// Replaces the mod folder targetName with a copy of sourceFolder, keeping its "disable.it"
// marker. The copy is made beside the old folder first, so a failed copy keeps the old one.
bool InstallModCopy(const std::string& sourceFolder, const std::string& targetName);

// Deletes the mod folder name; false when there is nothing to delete.
bool RemoveModFolder(const std::string& name);
