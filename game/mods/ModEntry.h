#pragma once

#include <memory>
#include <string>
#include <vector>

#include "items/ItemConfig.h"
#include "mods/ModShader.h"

// One folder of the modding folder as the mod manager knows it.
struct ModEntry
{
    // The folder's name in lower case: the key the console and RunModMain look mods up by.
    std::string Directory;
    // The sort key of the mod list.
    std::string Name;
    // The modding folder + the folder's name as listed, without a trailing "/": every file of
    // the mod is found under it, so a file system that tells case apart finds it too.
    std::string FolderPath;
    std::string ResourcesPath;
    std::string ContentPath;
    std::string Version;
    std::string Id;
    std::string Description;
    std::string Visibility;
    std::vector<std::string> Tags;
    std::vector<std::unique_ptr<ModShader>> Shaders;
    // The ids the mod's item files use, mapped to those given when they were loaded.
    ItemConfig::ModIdMaps IdMaps;
    // The user's choice; takes effect at the next scan.
    bool Selected = true;
    // Whether the mod takes part until the next scan.
    bool Enabled = true;
    bool NeedsUpdate = false;
};
