#pragma once

#include <cstdint>
#include <string>

// One entry of the backdrop catalogue: the pictures a backdrop type paints from and how
// they are cut up. The paths already carry the catalogue's folder prefix.
struct BackdropConfig
{
    int32_t Id = 0;
    // Floor pieces and wall blocks; for the animated backdrops an animation file.
    std::string Gfx;
    std::string WaterGfx;
    std::string LFloorGfx;
    std::string NFloorGfx;
    // Wall sets in Gfx; 0 paints and draws no walls.
    int32_t Walls = 0;
    int32_t WallVariants = 0;
    int32_t Floors = 0;
    int32_t FloorVariants = 0;
    // Gfx is one whole floor picture rather than pieces.
    bool FullImage = false;
};
