#pragma once

#include <cstdint>
#include <vector>

#include "Sound/OrgNote.h"

namespace ZIRK::Sound {

// One of the 16 tracks of a song (0 to 7 melody, 8 to 15 drums) and its playing state.
struct OrgTrack
{
    static constexpr uint8_t kKeep = 255;

    uint16_t fineTune = 0;
    uint8_t wave = 0;
    uint8_t pipi = 0;
    uint16_t noteCount = 0;
    std::vector<OrgNote> notes;
    // First note at or after the song's loop start, worked out once at load.
    uint32_t loopNote = 0;

    uint8_t key = 0;
    uint8_t volume = 200;
    uint8_t pan = 6;
    uint32_t nextNote = 0;
    uint16_t remaining = 0;
    // 20-bit fixed point: 8 bits of sample index, 12 bits of fraction.
    uint32_t phase = 0;
};

} // namespace ZIRK::Sound
