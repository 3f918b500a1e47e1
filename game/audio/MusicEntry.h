#pragma once

#include <string>

// One track of the music list; paths already carry the list's root and the mods' override.
struct MusicEntry
{
    int id = 0;
    std::string name;
    std::string intro;
    std::string path;
    std::string layerIntro;
    std::string layerPath;
    bool loop = false;
};
