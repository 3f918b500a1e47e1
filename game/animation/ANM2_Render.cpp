/*
 * Draws a sprite by handing its two tracks to Animation in the order OverlayRenderPriority sets,
 * so the later one lies on top. Single layers go the same way, with the layer id first turned into
 * each track's own index. The batch calls work on the layers' sheets instead and belong in pairs
 * around a run of draws.
 */
#include "animation/ANM2.h"
#include "animation/SpriteDrawState.h"

namespace {

using ZIRK::Math::Vector2;

const Vector2 kNoClamp(0.0f, 0.0f);

} // namespace

void ANM2::GetTracksInDrawOrder(Animation*& lower, Animation*& upper)
{
    lower = OverlayRenderPriority ? &OverlayAnimation : &MainAnimation;
    upper = OverlayRenderPriority ? &MainAnimation : &OverlayAnimation;
}

void ANM2::Render(const Vector2& position, const Vector2& topLeftClamp, const Vector2& bottomRightClamp)
{
    if (!Loaded)
        return;
    Animation* lower = nullptr;
    Animation* upper = nullptr;
    GetTracksInDrawOrder(lower, upper);
    lower->Render(position, topLeftClamp, bottomRightClamp);
    upper->Render(position, topLeftClamp, bottomRightClamp);
}

void ANM2::RenderLayer(int32_t layerId, const Vector2& position)
{
    // The id indexes both the layer states and the fixed LayerIndexById table, so it has to be
    // within both.
    if (!Loaded || layerId < 0 || static_cast<size_t>(layerId) >= LayerStates.size() ||
        static_cast<uint32_t>(layerId) >= AnmLimits::kLayers)
        return;
    Animation* lower = nullptr;
    Animation* upper = nullptr;
    GetTracksInDrawOrder(lower, upper);
    for (Animation* track : {lower, upper})
    {
        if (track->Data == nullptr)
            continue;
        const int32_t trackIndex = track->Data->LayerIndexById[layerId];
        // A negative index means this animation has no track for the layer.
        if (trackIndex >= 0)
            track->RenderLayer(position, static_cast<uint32_t>(trackIndex), kNoClamp, kNoClamp);
    }
}

bool ANM2::RenderShadowLayer(const Vector2& position)
{
    if (ShadowLayerId == -1)
        return false;
    AnmLayerState* shadow = GetLayer(ShadowLayerId);
    if (shadow == nullptr)
        return true;
    // Visible is on only for this draw. The sprite's colour is set aside meanwhile, as RenderLayer
    // takes no colour of its own.
    shadow->Visible = true;
    const ColorMod spriteColor = Color;
    Color.Reset();
    RenderLayer(ShadowLayerId, position);
    Color = spriteColor;
    shadow->Visible = false;
    return true;
}

void ANM2::BeginImageBatch()
{
    SpriteDrawState draw;
    for (AnmLayerState& state : LayerStates)
    {
        // Layers can share a sheet: the first one opens the batch with its blend mode and the
        // others skip it.
        if (!state.Image || SpriteDrawState::IsInBatch(*state.Image))
            continue;
        draw.Use(state.BlendMode);
        SpriteDrawState::StartBatch(*state.Image);
    }
}

void ANM2::EndImageBatch()
{
    for (AnmLayerState& state : LayerStates)
    {
        if (state.Image && SpriteDrawState::IsInBatch(*state.Image))
            SpriteDrawState::EndBatch(*state.Image);
    }
}

ZIRK::Graphics::Color ANM2::GetTexel(const Vector2& point, const Vector2& renderPosition, float threshold) const
{
    const ZIRK::Graphics::Color overlay = OverlayAnimation.GetTexel(point, renderPosition, threshold);
    // An overlay with no matching texel reports alpha 0, so any threshold above 0 passes on to the
    // main track.
    if (overlay.A >= threshold)
        return overlay;
    return MainAnimation.GetTexel(point, renderPosition, threshold);
}
