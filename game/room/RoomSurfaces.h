#pragma once

#include "Graphics/ImageManager.h"

// The off-screen surfaces the room's render passes draw through, and the caustics picture.
// A switch that is off when they are made leaves its surface empty, and the steps that use
// it are skipped under the same switch.
class RoomSurfaces
{
public:
    // Creates each missing surface; a handle that holds one is kept.
    void Create(bool lighting, bool shockwave, bool caustics);
    // Releases the four screen-sized surfaces (not the caustics picture).
    void ReleaseScreenSized();
    // False once the screen or render size changed since the surfaces that exist were made.
    bool FitScreen() const;

    // Screen size in game pixels.
    ZIRK::Graphics::ProceduralImageHandle Shadow;
    ZIRK::Graphics::ProceduralImageHandle LightOverlay;
    // Render size in framebuffer pixels.
    ZIRK::Graphics::ProceduralImageHandle Shockwave;
    ZIRK::Graphics::ProceduralImageHandle FloorWater;
    ZIRK::Graphics::ImageHandle Caustics;
};
