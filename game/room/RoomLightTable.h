#pragma once

#include <bitset>
#include <cstdint>

#include "Math/Vector2.h"
#include "animation/ColorMod.h"
#include "roomgrid/RoomGrid.h"

class Entity;

// Which entities give light to the room's light map, and in what colour, size and place.
class RoomLightTable
{
public:
    // One light: the light sprite recoloured and rescaled, at a world point.
    struct Light
    {
        ColorMod Color;
        float Scale = 1.0f;
        ZIRK::Math::Vector2 Position;
        // The radius of the random flicker around the position, in screen points.
        float Jitter = 0.0f;
    };

    // What the rules read of the room beyond the entity.
    struct Context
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

    // False when the entity gives no light; otherwise the light it gives.
    static bool Choose(const Entity& entity, const Context& context, Light& light);

private:
    static bool ChooseEffect(const Entity& entity, const Context& context, Light& light);
    static bool ChooseTear(const Entity& entity, const Context& context, Light& light);
    static bool ChooseNpc(const Entity& entity, const Context& context, Light& light);
    static bool ChooseCampfire(const Entity& entity, const Context& context, Light& light);
};
