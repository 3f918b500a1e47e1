#pragma once

#include <bitset>
#include <cstdint>

#include "Math/Vector2.h"
#include "animation/ColorMod.h"
#include "roomgrid/RoomGrid.h"

// One light an entity gives to the room's light map: the light sprite recoloured and rescaled,
// at a world point. Each kind of entity says whether and how it lights.
struct EntityLight
{
    // What the kinds' rules read of the room beyond the entity.
    struct Facts
    {
        int32_t Stage = 1;
        int32_t StageType = 0;
        float LightingAlpha = 0.0f;
        int32_t BossID = 0;
        bool TearsGlow = false;
        // Some flames light only the first of them in each cell: the grid finds the cell and
        // the set, emptied for every light map, remembers the cells lit so far.
        const RoomGrid* Grid = nullptr;
        std::bitset<RoomGrid::kMaxGridSize>* LitCells = nullptr;
    };

    // Sets the light; true, so that a rule can answer with it.
    bool Give(const ColorMod& color, float scale, const ZIRK::Math::Vector2& position, float jitter)
    {
        Color = color;
        Scale = scale;
        Position = position;
        Jitter = jitter;
        return true;
    }

    // A plain tint: no colorize, no offset.
    static ColorMod Tint(float r, float g, float b, float a) { return ColorMod(r, g, b, a, 0.0f, 0.0f, 0.0f); }
    // Flames stand on the floor; their light sits at their middle.
    static ZIRK::Math::Vector2 Raised(const ZIRK::Math::Vector2& position)
    {
        return position - ZIRK::Math::Vector2(0.0f, 15.0f);
    }

    ColorMod Color;
    float Scale = 1.0f;
    ZIRK::Math::Vector2 Position;
    // The radius of the random flicker around the position, in screen points.
    float Jitter = 0.0f;
};
