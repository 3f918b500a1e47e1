#pragma once

#include <vector>

#include "room/RoomDoorRecord.h"
#include "room/RoomLayout.h"

// A layout with its door records as the files list them, so a room goes from rooms XML to
// a stage room file and back unchanged.
struct CompiledRoom
{
    RoomLayout Layout;
    std::vector<RoomDoorRecord> Doors;
};
