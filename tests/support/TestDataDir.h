#pragma once

#include <fstream>
#include <string>

#include "BuildDir.h"

// The tests' data folder of the source tree. Its path is written into the build folder at
// configure time rather than compiled in, so the objects do not depend on where the checkout lies.
inline const std::string& TestDataDir()
{
    static const std::string dir = [] {
        std::ifstream file(BuildDir() + "/tests/test-data-dir.txt");
        std::string line;
        std::getline(file, line);
        return line;
    }();
    return dir;
}
