#pragma once

#include <cstdint>

// Index 0..26 of a stage slot of the room layout store: 0 the special rooms every floor
// shares, 1..12 floors 1-8 by chapter and stage type, 13 floor 9, 14..17 floors 10 and 11,
// 18 the wave set, 19..25 the wave floors, 26 floor 12.
using StageID = int32_t;

constexpr StageID kStageIDCount = 27;

struct StageAndType
{
    int32_t Stage = 0;
    int32_t StageType = 0;
};

// The slot of a floor number and stage type.
StageID GetStageID(int32_t stage, int32_t stageType);
// The floor number and stage type a slot serves; (0, 0) for the shared slots and for ids
// outside 0..26.
StageAndType GetStageFromStageID(StageID stageID);
// Whether the game has a floor of this number and stage type: floors 1-8 in three looks, 10
// and 11 in two, 9 and 12 in one, and the wave modes' floors 1-7.
bool IsFloorStage(int32_t stage, int32_t stageType);
