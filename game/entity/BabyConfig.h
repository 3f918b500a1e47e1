#pragma once

#include <cstdint>
#include <string>

// One co-op baby character.
struct BabyConfig
{
    int32_t Id = -1;
    std::string Name;
    std::string Skin;
    int32_t Achievement = 0;
};
