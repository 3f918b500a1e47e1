#pragma once

#include <cstdint>

// A description of an NPC to spawn and morph in one go.
struct EntityDesc
{
    int32_t Type = 0;
    int32_t Variant = 0;
    int32_t SubType = 0;
    int32_t ChampionColor = -1;
    float HitPoints = 0.0f;
    float MaxHitPoints = 0.0f;
};
