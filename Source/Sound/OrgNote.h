#pragma once

#include <cstdint>

namespace ZIRK::Sound {

// One note event of a tracker song; 255 in key, volume or pan keeps the track's value.
struct OrgNote
{
    uint32_t position = 0;
    uint8_t key = 0;
    uint8_t length = 0;
    uint8_t volume = 0;
    uint8_t pan = 0;
};

} // namespace ZIRK::Sound
