/*
 * Creates and releases the global full-screen surfaces from one table, so both operations walk the
 * same rows. Each row names the handle to fill, the attribute list to apply and whether the
 * surface depends on bloom. The handles are the only state: an empty one means the surface still
 * has to be made.
 */
#include "Graphics/RenderSurfaces.h"

#include "Graphics/DisplayValues.h"
#include "Graphics/PC/PostEffectShaders.h"
#include "Graphics/ProceduralImageBase.h"

namespace ZIRK::Graphics {

ProceduralImageHandle g_PixelationSurface;
ProceduralImageHandle g_BloomSurface;
ProceduralImageHandle g_OldTVSurface;
ProceduralImageHandle g_HallucinationSurface;
ProceduralImageHandle g_HallucinationSnapshot;

namespace {

struct SurfaceSpec
{
    ProceduralImageHandle* Handle;
    const char* Name;
    const VertexAttribute* Attributes;
    bool IsBloom;
};

const SurfaceSpec kSurfaces[] = {
    {&g_PixelationSurface, "Pixelation Surface", PixelationAttributes, false},
    {&g_BloomSurface, "Bloom Surface", BloomAttributes, true},
    {&g_OldTVSurface, "Old TV Surface", OldTVAttributes, false},
    {&g_HallucinationSurface, "Hallucination Surface", HallucinationAttributes, false},
    {&g_HallucinationSnapshot, "Hallucination Snapshot", nullptr, false},
};

} // namespace

void CreateRenderSurfaces(bool enableBloom)
{
    for (const SurfaceSpec& surface : kSurfaces)
    {
        // An existing surface is kept, so a repeated call only fills gaps.
        if (surface.Handle->Get() != nullptr || (surface.IsBloom && !enableBloom))
            continue;
        *surface.Handle = g_ImageManager.CreateProceduralImage(RenderTargetWidth, RenderTargetHeight, surface.Name,
                                                               Color(0xFFFFFFFFu));
        // A failed creation leaves the handle empty, and the next call tries again.
        if (surface.Handle->Get() == nullptr)
            continue;
        // The snapshot has no list of its own and keeps the format it was created with.
        if (surface.Attributes != nullptr)
            (*surface.Handle)->SetAttributeFormat(surface.Attributes);
        (*surface.Handle)->SetWrap(1, 1);
    }
}

void ReleaseRenderSurfaces()
{
    for (const SurfaceSpec& surface : kSurfaces)
        *surface.Handle = ProceduralImageHandle();
}

} // namespace ZIRK::Graphics
