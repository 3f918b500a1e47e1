#pragma once

#include "Graphics/ImageManager.h"

namespace ZIRK::Graphics {

// The full-screen images the game's frame passes through on its way to the post effects.
extern ProceduralImageHandle g_PixelationSurface;
extern ProceduralImageHandle g_BloomSurface;
extern ProceduralImageHandle g_OldTVSurface;
extern ProceduralImageHandle g_HallucinationSurface;
extern ProceduralImageHandle g_HallucinationSnapshot;

// Creates every surface that does not exist yet, RenderTargetWidth x RenderTargetHeight,
// opaque white and clamped; the bloom surface only when bloom is enabled.
void CreateRenderSurfaces(bool enableBloom);
// Lets go of all five surfaces (a screen-size change makes them again).
void ReleaseRenderSurfaces();

} // namespace ZIRK::Graphics
