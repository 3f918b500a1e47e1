#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Canvas.h"

// One picture the generator writes: its path below the resource root and how to draw it.
struct GeneratedPicture
{
    std::string Path;
    std::function<Canvas()> Draw;
};

// The backdrop pictures: for every backdrop a picture of six wall blocks framing six floor
// pieces, the L and narrow floors of some, the water, the room shading, the caustics and the
// controls pictures.
std::vector<GeneratedPicture> BackdropPictures();
