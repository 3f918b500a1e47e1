/*
 * Draws the layer tracks of an animation at their current frames and finds the colour that lies
 * under a point. Both jobs go through FindTrackLayer, which pairs a track's current frame with the
 * owner's state for that layer, and both move the position by the screen shake before AnmFrame
 * computes the quads, so a sampled point meets the picture where it was drawn. Render submits the
 * layers in track order; GetTexel walks them in the same order and stops at the first one that
 * yields a colour.
 */
#include <algorithm>
#include <cmath>
#include <numbers>

#include "Math/Interpolation.h"
#include "animation/ANM2.h"
#include "animation/Animation.h"
#include "animation/AnmCache.h"
#include "animation/AnmFrame.h"
#include "animation/SpriteDrawState.h"
#include "core/Run.h"

namespace {

using ZIRK::Graphics::Color;
using ZIRK::Math::Vector2;

// GetTexel takes no clamps, so SampleLayer passes zero for both corners; clamps given to Render
// have no effect on sampling.
const Vector2 kNoClamp(0.0f, 0.0f);

// Whole texel coordinate of a texture position; anything beyond the int range is outside.
int32_t TexelCoordinate(float value)
{
    const float whole = std::trunc(value);
    // Written as a negation so that NaN, which fails both comparisons, also ends as -1; casting
    // such a value to int would be undefined.
    if (!(whole >= -2147483648.0f && whole < 2147483648.0f))
        return -1;
    return static_cast<int32_t>(whole);
}

// Both ends are excluded, so an empty range or one with swapped ends holds no value.
bool StrictlyBetween(float low, float value, float high)
{
    return low < value && value < high;
}

float ClampedFraction(float start, float end, float value)
{
    return std::clamp(ZIRK::Math::InverseLerp(start, end, value), 0.0f, 1.0f);
}

} // namespace

Vector2 Animation::ShakenPosition(const Vector2& position)
{
    return position + Run::ScreenShakeOffset();
}

// Writes frame and state only when it returns true. They point into the track and into
// Owner->LayerStates, so they must not be kept past a change of either.
bool Animation::FindTrackLayer(uint32_t trackIndex, const AnmLayerFrame*& frame, AnmLayerState*& state) const
{
    if (Data == nullptr || trackIndex >= LayerTrackCount())
        return false;
    const AnmLayerAnimation& track = Data->LayerAnimations[trackIndex];
    const int32_t frameIndex = LayerFrame[trackIndex];
    if (frameIndex < 0 || static_cast<uint32_t>(frameIndex) >= track.FrameCount)
        return false;
    if (track.LayerId < 0 || static_cast<size_t>(track.LayerId) >= Owner->LayerStates.size())
        return false;
    frame = &track.Frames[frameIndex];
    state = &Owner->LayerStates[static_cast<size_t>(track.LayerId)];
    return true;
}

void Animation::Render(const Vector2& position, const Vector2& topLeftClamp, const Vector2& bottomRightClamp)
{
    for (uint32_t i = 0; i < LayerTrackCount(); ++i)
        RenderLayer(position, i, topLeftClamp, bottomRightClamp);
}

void Animation::RenderLayer(const Vector2& position, uint32_t trackIndex, const Vector2& topLeftClamp,
                            const Vector2& bottomRightClamp)
{
    const AnmLayerFrame* frame = nullptr;
    AnmLayerState* state = nullptr;
    if (!FindTrackLayer(trackIndex, frame, state))
        return;
    if (!Data->LayerAnimations[trackIndex].Visible || !frame->Visible || !state->Visible || !state->Image)
        return;
    const AnmFrame::SpritePlacement sprite = Owner->GetPlacement();
    const ZIRK::Graphics::UVQuad source =
        AnmFrame::ComputeSourceQuad(*frame, *state, sprite, topLeftClamp, bottomRightClamp);
    const ZIRK::Graphics::Quad dest =
        AnmFrame::ComputeDestQuad(ShakenPosition(position), *frame, *state, sprite, topLeftClamp, bottomRightClamp);
    SpriteDrawState draw;
    draw.Use(state->BlendMode);
    SpriteDrawState::SubmitQuad(*state->Image, source, dest, Owner->Color * state->Color * frame->Color);
}

Color Animation::GetTexel(const Vector2& point, const Vector2& renderPosition, float threshold) const
{
    const Vector2 position = ShakenPosition(renderPosition);
    for (uint32_t i = 0; i < LayerTrackCount(); ++i)
    {
        const AnmLayerFrame* frame = nullptr;
        AnmLayerState* state = nullptr;
        if (!FindTrackLayer(i, frame, state) || !frame->Visible || !state->Visible || !state->Image)
            continue;
        Color colour;
        if (SampleLayer(point, position, *frame, *state, threshold, colour))
            return colour;
    }
    return Color(0.0f, 0.0f, 0.0f, 0.0f);
}

// position must already include the shake. Writes colour only when it returns true.
bool Animation::SampleLayer(const Vector2& point, const Vector2& position, const AnmLayerFrame& frame,
                            const AnmLayerState& state, float threshold, Color& colour) const
{
    const AnmFrame::SpritePlacement sprite = Owner->GetPlacement();
    const ZIRK::Graphics::UVQuad source = AnmFrame::ComputeSourceQuad(frame, state, sprite, kNoClamp, kNoClamp);
    ZIRK::Graphics::Quad dest = AnmFrame::ComputeDestQuad(position, frame, state, sprite, kNoClamp, kNoClamp);
    // Turning the quad and the point back by the angles the quad was drawn at lines the
    // quad up with the axes; the point keeps its place on it.
    Vector2 sample = point;
    float layerDegrees = 0.0f;
    float spriteDegrees = 0.0f;
    AnmFrame::ComputeRotations(frame, state, sprite, layerDegrees, spriteDegrees);
    if (layerDegrees != 0.0f || spriteDegrees != 0.0f)
    {
        // Both turn about the origin, the quad in radians and the point in degrees. A layer at 30
        // and a sprite at 15 degrees are turned back by -45.
        const float back = -(layerDegrees + spriteDegrees);
        dest.Rotate(back * std::numbers::pi_v<float> / 180.0f, Vector2(0.0f, 0.0f));
        sample = point.Rotated(back);
    }
    const Vector2& first = dest.TopLeft;
    const Vector2& last = dest.BottomRight;
    if (!StrictlyBetween(first.X, sample.X, last.X) || !StrictlyBetween(first.Y, sample.Y, last.Y))
        return false;
    const float u = ClampedFraction(first.X, last.X, sample.X);
    const float v = ClampedFraction(first.Y, last.Y, sample.Y);
    // A source from 32 to 64 with u at 0.25 gives texture x 40.
    const Vector2 texture = source.TopLeft + (source.BottomRight - source.TopLeft).MultiplyComponents(Vector2(u, v));
    const int32_t x = TexelCoordinate(texture.X);
    const int32_t y = TexelCoordinate(texture.Y);
    const std::shared_ptr<const SpritesheetTexels> texels =
        state.Texels != nullptr ? state.Texels : g_AnmCache.GetImageTexels(state.Image);
    // Without a texel copy the layer counts as opaque white over its whole quad.
    const Color texel = texels != nullptr ? texels->GetTexel(x, y) : Color(1.0f, 1.0f, 1.0f, 1.0f);
    // The threshold meets the texture's own alpha, before any tint, so fading a layer does not
    // change where it is hit. Alpha equal to the threshold is a hit.
    if (texel.A < threshold)
        return false;
    // The same product that RenderLayer submits. Red 0.5 with tint 0.5 and offset 0.25 gives 0.5;
    // alpha takes the tint but no offset.
    const ColorMod chain = Owner->Color * state.Color * frame.Color;
    colour = Color(chain.Tint[0] * texel.R + chain.Offset[0], chain.Tint[1] * texel.G + chain.Offset[1],
                   chain.Tint[2] * texel.B + chain.Offset[2], chain.Tint[3] * texel.A);
    return true;
}
