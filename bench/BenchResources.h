#pragma once

#include <string>

#include "BuildDir.h"

// The built content beside the benchmark program (<build>/bench/<program>), found at run time so
// the objects do not name the build folder.
inline const std::string& BenchResources()
{
    static const std::string dir = BuildDir() + "/resources/";
    return dir;
}
