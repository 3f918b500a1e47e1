#pragma once

#include <cstdint>
#include <string>

// One layer of an animation file, owned by its cache entry.
struct AnmLayerInfo
{
    int32_t Id = 0;
    int32_t SpritesheetId = 0;
    std::string Name;
    // Already resolved against the animation file's folder.
    std::string SpritesheetPath;
};
