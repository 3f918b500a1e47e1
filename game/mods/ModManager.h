#pragma once

#include <string>
#include <vector>

// The mods and their resource overrides. Not built yet: no mod is ever found or enabled.
class ModManager
{
public:
    // One mod folder of the modding folder.
    struct Mod
    {
        std::string directory;
        std::string version;
        // The user-content id the mod was installed from, as text; empty for local mods.
        std::string id;
        bool enabled = false;
    };

    // The path of the first enabled mod's copy of a resource, else the path unchanged.
    std::string ResolveResourcePath(const std::string& path) const;

    // Finds the mods and hands the enabled ones' resources folders to the resource paths.
    void ScanMods();
    void LoadShaders() {}
    // Loads the content files again with every enabled mod's additions.
    void ReloadContent() {}
    void UnloadMods() {}
    // Closes and opens the scripting engine, scans the mods again and reloads the content.
    void ReloadMods();
    // The enabled mods' curse files, after the base one.
    void LoadCurses() {}
    // The render targets of the enabled mods' shaders.
    void CreateShaderTargets() {}
    void ReleaseShaderTargets() {}
    const std::vector<Mod>& GetMods() const { return m_mods; }

private:
    void PublishResourceFolders() const;

    std::vector<Mod> m_mods;
};

extern ModManager g_ModManager;
