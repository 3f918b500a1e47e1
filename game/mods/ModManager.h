#pragma once

#include <string>

// The mods and their resource overrides. Least form: only the resource lookup,
// and no mod is ever enabled yet.
class ModManager
{
public:
    // The path of the first enabled mod's copy of a resource, else the path unchanged.
    std::string ResolveResourcePath(const std::string& path) const;
};

extern ModManager g_ModManager;
