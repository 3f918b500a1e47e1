/*
 * Makes, checks and drops the images that the room's passes draw through. Create fills just the
 * empty handles, so after a size change ReleaseScreenSized has to come first, or FitScreen keeps
 * answering false. The caustics picture is loaded from an image file and has no part in that
 * cycle.
 */
#include "room/RoomSurfaces.h"

#include <algorithm>

#include "Graphics/ImageBase.h"
#include "Graphics/PC/PostEffectShaders.h"
#include "Graphics/ProceduralImageBase.h"
#include "animation/SpriteDrawState.h"
#include "core/ResourcePaths.h"
#include "core/WindowLayout.h"

using ZIRK::Graphics::Color;
using ZIRK::Graphics::g_ImageManager;

namespace {

ZIRK::Graphics::ProceduralImageHandle MakeSurface(uint32_t width, uint32_t height, const char* name)
{
    return g_ImageManager.CreateProceduralImage(std::max(width, 1u), std::max(height, 1u), name,
                                                Color(1.0f, 1.0f, 1.0f, 1.0f));
}

bool HasSize(const ZIRK::Graphics::ProceduralImageHandle& surface, uint32_t width, uint32_t height)
{
    // An empty handle fits, since a surface left out by its switch would otherwise make the check
    // fail for good. Sizes are raised to 1 as in MakeSurface, so a surface made for a size of 0
    // still matches.
    return !surface || (surface->GetWidth() == std::max(width, 1u) && surface->GetHeight() == std::max(height, 1u));
}

} // namespace

void RoomSurfaces::Create(bool lighting, bool shockwave, bool caustics)
{
    const auto screenWidth = static_cast<uint32_t>(ScreenWidth);
    const auto screenHeight = static_cast<uint32_t>(ScreenHeight);
    if (!Shadow)
        Shadow = MakeSurface(screenWidth, screenHeight, "Shadow Surface");
    if (lighting && !LightOverlay)
        LightOverlay = MakeSurface(screenWidth, screenHeight, "Light Overlay Surface");
    // Both are drawn through their distorting programs, whose values ride on the vertices.
    if (shockwave && !Shockwave)
    {
        Shockwave = MakeSurface(RenderTargetWidth, RenderTargetHeight, "Shockwave Surface");
        if (Shockwave)
            Shockwave->SetAttributeFormat(ZIRK::Graphics::ShockwaveAttributes);
    }
    // Has no switch of its own and is made whatever the three arguments say.
    if (!FloorWater)
    {
        FloorWater = MakeSurface(RenderTargetWidth, RenderTargetHeight, "Floor Water Surface");
        if (FloorWater)
            FloorWater->SetAttributeFormat(ZIRK::Graphics::WaterSurfaceAttributes);
    }
    if (caustics && !Caustics)
    {
        Caustics = ResourcePaths::LoadImage("gfx/backdrop/caustics.png");
        if (Caustics)
        {
            SpriteDrawState::UseColorOffsetLayout(*Caustics);
            Caustics->SetWrap(0, 0);
        }
    }
}

void RoomSurfaces::ReleaseScreenSized()
{
    Shadow = ZIRK::Graphics::ProceduralImageHandle();
    LightOverlay = ZIRK::Graphics::ProceduralImageHandle();
    Shockwave = ZIRK::Graphics::ProceduralImageHandle();
    FloorWater = ZIRK::Graphics::ProceduralImageHandle();
}

bool RoomSurfaces::FitScreen() const
{
    // Cut to whole pixels just as in Create; another rounding would report a mismatch for a
    // fractional screen size.
    const auto screenWidth = static_cast<uint32_t>(ScreenWidth);
    const auto screenHeight = static_cast<uint32_t>(ScreenHeight);
    return HasSize(Shadow, screenWidth, screenHeight) && HasSize(LightOverlay, screenWidth, screenHeight) &&
           HasSize(Shockwave, RenderTargetWidth, RenderTargetHeight) &&
           HasSize(FloorWater, RenderTargetWidth, RenderTargetHeight);
}
