#pragma once

#include <cstdint>
#include <vector>

#include "room/RoomLayoutEntry.h"

// One spawn point of a layout: an interior cell (column 0 and row 0 are the first cells
// inside the wall) and the alternatives of what appears there.
class RoomLayoutSpawn
{
public:
    // The first entry whose running weight exceeds SumWeights x r, r in [0, 1). Callers
    // ask only spawns with an entry.
    const RoomLayoutEntry& PickEntry(float r) const;

    // Appends an entry and counts its weight into SumWeights.
    void AddEntry(const RoomLayoutEntry& entry);

    int16_t X = 0;
    int16_t Y = 0;
    std::vector<RoomLayoutEntry> Entries;
    uint8_t EntryCount = 0;
    float SumWeights = 0.0f;
};
