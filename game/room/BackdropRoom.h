#pragma once

#include <cstdint>

#include "Math/Vector2.h"

// What painting a backdrop needs to know of the room being entered, gathered by the room.
struct BackdropRoom
{
    // RoomShape 1..12; 1 for a room without a layout.
    int32_t Shape = 1;
    // Cells, the wall ring included.
    int32_t GridWidth = 15;
    int32_t GridHeight = 9;
    int32_t RoomType = 1;
    int32_t Stage = 1;
    int32_t StageType = 0;
    // 1..5; other values count as no level.
    int32_t ShopLevel = 0;
    // The first floor's start room shows the controls picture on its floor.
    bool ShowsControls = false;
    // The first player plays a character whose controls picture differs.
    bool AlternateControls = false;
    // The walkable area's corners in world units.
    ZIRK::Math::Vector2 TopLeftPos{60.0f, 140.0f};
    ZIRK::Math::Vector2 BottomRightPos{580.0f, 420.0f};
};
