#pragma once

#include <string>

// The mods and their resource overrides. Least form: only the resource lookup,
// and no mod is ever enabled yet.
class ModManager
{
public:
    // The path of the first enabled mod's copy of a resource, else the path unchanged.
    std::string ResolveResourcePath(const std::string& path) const;

    // The enabled mods' curse files, after the base one.
    void LoadCurses() {}
    // Restarts the scripting engine, scans the mods again and reloads the content.
    void ReloadMods() {}
    // The render targets of the enabled mods' shaders.
    void CreateShaderTargets() {}
    void ReleaseShaderTargets() {}
};

extern ModManager g_ModManager;
