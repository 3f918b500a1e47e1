#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A tracker song as the engine reads it.
struct OrgSongData
{
    struct Note
    {
        uint32_t position;
        uint8_t key;
        uint8_t length;
        uint8_t volume;
        uint8_t pan;
    };
    struct Track
    {
        uint16_t fineTune = 1000;
        uint8_t wave = 0;
        uint8_t pipi = 0;
        std::vector<Note> notes;
        // Written as the track's note count when set (for damaged songs); the notes are written all the same.
        int claimedCount = -1;
    };

    uint16_t wait = 100;
    uint8_t beatsPerMeasure = 4;
    uint8_t stepsPerBeat = 4;
    int32_t loopStart = 0;
    int32_t loopEnd = 0;
    Track tracks[16];
};

// The song file's bytes.
std::string OrgSongBytes(const OrgSongData& song);
