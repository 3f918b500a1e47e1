#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "room/RoomLayout.h"

// One stage slot of the room layout store: what "stages.xml" says of the stage, and its
// layouts once its stage room file was read.
class RoomStage
{
public:
    // The stage room file: Path with its last three characters ("xml") replaced by "stb";
    // empty when Path is shorter than that.
    std::string GetRoomFilePath() const;
    // Weight back to InitialWeight in every layout.
    void ResetWeights();

    int32_t ID = 0;
    std::string Name;
    std::string Path;
    std::string PlayerSpot;
    std::string BossSpot;
    std::vector<RoomLayout> Rooms;
    uint32_t RoomCount = 0;
    bool Loaded = false;
};
