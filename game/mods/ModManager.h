#pragma once

#include <string>

// The mods and their resource overrides. Least form: no mod is ever found or enabled.
class ModManager
{
public:
    // The path of the first enabled mod's copy of a resource, else the path unchanged.
    std::string ResolveResourcePath(const std::string& path) const;

    void ScanMods() {}
    void LoadShaders() {}
    // Loads the content files again with every enabled mod's additions.
    void ReloadContent() {}
    void UnloadMods() {}
};

extern ModManager g_ModManager;
