#pragma once

#include "Graphics/ImageManager.h"

// The least frame the game's picture can cost: the three full-screen passes every frame of a
// room needs, through the engine's own surfaces at the game's sizes and formats. The backdrop's
// floor and walls are copied into a target of the render size, the light map (of the logical
// screen's size) multiplies it, and the target reaches the window through the colour
// correction, which the swap ends. The floor and walls are one picture here: the backdrop paints
// them once per room, so one copy is the least that shows them. Made after the game has laid out
// its window.
class FrameFloor
{
public:
    bool Create();
    // One floor frame, swapped; returns the process CPU seconds it took, the driver's raster
    // threads included (the swap waits for them).
    double Draw();
    // The last pass alone, the target to the window and the swap, through the colour
    // correction or through the game's plain copy (the one that scales a frame to the window);
    // returns its process CPU seconds as Draw does.
    double DrawWindowPass(bool corrected);
    // Lets the surfaces go, before the game shuts the image manager down.
    void Release();

private:
    ZIRK::Graphics::ProceduralImageHandle m_backdrop;
    ZIRK::Graphics::ProceduralImageHandle m_light;
    ZIRK::Graphics::ProceduralImageHandle m_target;
};

// Process CPU seconds so far, every thread included.
double ProcessCpuSeconds();
