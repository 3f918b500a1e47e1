#pragma once

#include <cstdint>

class Level;

// The floor of a run started from the command line: the stage asked for, generated from the
// run's seed. For checking floors by script, the environment variable
// "HARROWDEEP_WALK_DOORS" (a count) walks the player through that many doors of the floor
// at once, each step logged with the room the door leads to and the room reached.
class DebugFloorStart
{
public:
    // False when the floor could not be built; nothing is walked then.
    static bool Start(Level& level, int32_t stage, int32_t stageType);
    // Moves through count doors (at most 100), each time the first door after the one taken last that
    // leads to another room of the floor. The number of steps that reached the room their
    // door leads to.
    static int32_t WalkDoors(Level& level, int32_t count);
};
