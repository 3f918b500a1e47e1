#pragma once

#include <cstdint>
#include <string>

#include "level/FloorGenerationInputs.h"

class Level;
class RoomConfig;

// Builds a floor from a stage seed the way floor start does, and writes it as text: the map
// with each cell's room type and list slot, then every room's layout, shape and doors.
namespace FloorText {

struct Request
{
    uint32_t StageSeed = 1;
    int32_t Stage = 1;
    int32_t StageType = 0;
    uint32_t Curses = 0;
    FloorGenerationInputs Inputs;
};

// False when the floor could not be generated.
bool Build(RoomConfig& config, const Request& request, Level& level);
std::string Describe(Level& level, const Request& request);

} // namespace FloorText
