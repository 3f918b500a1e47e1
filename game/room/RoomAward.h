#pragma once

#include <cstdint>

#include "Math/Vector2.h"
#include "entity/RunStateServices.h"

// Where a boss room's clear award goes: the centre of the award's cell, the cell two above it
// and the places below it.
struct RoomAwardPlaces
{
    ZIRK::Math::Vector2 Centre;
    int32_t Above = -1;
    ZIRK::Math::Vector2 Below;
    ZIRK::Math::Vector2 BelowLeft;
    ZIRK::Math::Vector2 BelowRight;
};

// The run facts a boss room's clear award reads.
struct RoomBossAwardContext
{
    int32_t Stage = 0;
    RunStateServices::RunContext Run;
    // The run goes on below this floor.
    bool Continues = false;
    bool Last = false;
};
