/*
 * Works out, for one layer frame of a sprite, which rectangle of the spritesheet to sample and
 * which quad to fill on the screen. Place folds flips and negative scales into pivot, offset and
 * angles, and both ComputeDestQuad and ComputeRotations start from it, so the reported angles are
 * those the quad was turned by. The destination quad itself is never mirrored by its scales; the
 * mirroring of the picture comes from the swapped edges in ComputeSourceQuad. The two quads
 * therefore belong together and need the same frame, states and clamps.
 */
#include "animation/AnmFrame.h"

#include <numbers>
#include <utility>

#include "Graphics/UVQuad.h"
#include "animation/AnmLayerState.h"
#include "animation/AnmLayerFrame.h"

namespace {

using ZIRK::Math::Vector2;

constexpr float kDegreesToRadians = std::numbers::pi_v<float> / 180.0f;

// What a clamp of screen pixels cuts at a scale; no clamp cuts nothing, also at scale 0.
float Cut(float clamp, float scale)
{
    // A clamp of 10 at scale 2 cuts 5 unscaled pixels. Testing the clamp first keeps 0 / 0 from
    // giving NaN.
    return clamp != 0.0f ? clamp / scale : 0.0f;
}

float Signed(float value, bool flip)
{
    return flip ? -value : value;
}

// A layer frame's placement once every mirroring is folded into the offset, the pivot and
// the angles, leaving positive scales.
struct Placement
{
    Vector2 Offset;
    float LayerDegrees = 0.0f;
    float SpriteDegrees = 0.0f;
    float PivotX = 0.0f;
    float PivotY = 0.0f;
    float LayerScaleX = 1.0f;
    float LayerScaleY = 1.0f;
    float SpriteScaleX = 1.0f;
    float SpriteScaleY = 1.0f;
};

// Mirrors one axis: the sprite's flip turns the offset, the angles and the pivot over; the
// layer's own flip only moves the pivot.
void FoldAxis(float& offset, float& pivot, float size, float& layerScale, float& spriteScale, Placement& placement)
{
    if (spriteScale < 0.0f)
    {
        offset = -offset;
        spriteScale = -spriteScale;
        // A mirror reverses the sense of a turn. When both axes are flipped the signs change
        // twice, so 30 degrees stays 30.
        placement.SpriteDegrees = -placement.SpriteDegrees;
        placement.LayerDegrees = -placement.LayerDegrees;
        // The quad keeps its orientation, so the pivot moves to its mirrored place: 8 in a width
        // of 32 becomes 24.
        pivot = size - pivot;
    }
    // If the sprite was flipped as well, this second mirroring brings the pivot back, 32 - 24 = 8,
    // matching the source quad, which then swaps nothing.
    if (layerScale < 0.0f)
    {
        pivot = size - pivot;
        layerScale = -layerScale;
    }
}

Placement Place(const AnmLayerFrame& frame, const AnmLayerState& layer, const AnmFrame::SpritePlacement& sprite)
{
    Placement p;
    // A flip only changes the sign of the scale, so a flip on an already negative scale cancels
    // out.
    p.LayerScaleX = Signed(frame.XScale * layer.Scale.X, layer.FlipX);
    p.LayerScaleY = Signed(frame.YScale * layer.Scale.Y, layer.FlipY);
    p.SpriteScaleX = Signed(sprite.Scale.X, sprite.FlipX);
    p.SpriteScaleY = Signed(sprite.Scale.Y, sprite.FlipY);
    p.Offset = sprite.Offset + layer.Offset + Vector2(frame.XPosition, frame.YPosition);
    p.LayerDegrees = frame.Rotation + layer.Rotation;
    p.SpriteDegrees = sprite.Rotation;
    p.PivotX = frame.XPivot;
    p.PivotY = frame.YPivot;
    // Both calls share p because either axis may negate the angles; the pivots and offsets are
    // separate for each axis.
    FoldAxis(p.Offset.X, p.PivotX, frame.Width, p.LayerScaleX, p.SpriteScaleX, p);
    FoldAxis(p.Offset.Y, p.PivotY, frame.Height, p.LayerScaleY, p.SpriteScaleY, p);
    return p;
}

void ScaleAbout(ZIRK::Graphics::Quad& quad, const Vector2& centre, float x, float y)
{
    // Leaving early at scale 1 keeps the corners exact, as subtracting and adding the centre could
    // round them.
    if (x == 1.0f && y == 1.0f)
        return;
    for (Vector2* corner : {&quad.TopLeft, &quad.TopRight, &quad.BottomLeft, &quad.BottomRight})
        *corner = centre + (*corner - centre).MultiplyComponents(Vector2(x, y));
}

} // namespace

ZIRK::Graphics::UVQuad AnmFrame::ComputeSourceQuad(const AnmLayerFrame& frame, const AnmLayerState& layer,
                                                   const SpritePlacement& sprite, const Vector2& topLeftClamp,
                                                   const Vector2& bottomRightClamp)
{
    const float sx = layer.Scale.X * frame.XScale;
    const float sy = layer.Scale.Y * frame.YScale;
    float left = frame.XCrop + Cut(topLeftClamp.X, sx);
    float right = frame.XCrop + frame.Width - Cut(bottomRightClamp.X, sx);
    float top = frame.YCrop + Cut(topLeftClamp.Y, sy);
    float bottom = frame.YCrop + frame.Height - Cut(bottomRightClamp.Y, sy);
    // Swapped edges make the sheet read backwards. Two flips on one axis cancel, so the swap
    // happens only when exactly one of sprite and layer is mirrored.
    if ((Signed(sprite.Scale.X, sprite.FlipX) < 0.0f) != (Signed(sx, layer.FlipX) < 0.0f))
        std::swap(left, right);
    if ((Signed(sprite.Scale.Y, sprite.FlipY) < 0.0f) != (Signed(sy, layer.FlipY) < 0.0f))
        std::swap(top, bottom);
    return ZIRK::Graphics::UVQuad(left, top, right, bottom, 0);
}

ZIRK::Graphics::Quad AnmFrame::ComputeDestQuad(const Vector2& position, const AnmLayerFrame& frame,
                                               const AnmLayerState& layer, const SpritePlacement& sprite,
                                               const Vector2& topLeftClamp, const Vector2& bottomRightClamp)
{
    const Placement p = Place(frame, layer, sprite);
    const Vector2 pivotPoint = position + p.Offset;
    const Vector2 anchor = position + sprite.Offset;
    const float left = pivotPoint.X - p.PivotX;
    const float top = pivotPoint.Y - p.PivotY;
    // Built unscaled, with the frame's pivot on pivotPoint. The clamps are divided by the layer
    // scale because the scaling below multiplies them back: with pivotPoint.X 100, pivot 8, scale
    // 2 and a left clamp of 10, the edge goes from 92 to 97 and then to 94, which is 10 right of
    // the unclamped 84.
    ZIRK::Graphics::Quad quad(left + Cut(topLeftClamp.X, p.LayerScaleX), top + Cut(topLeftClamp.Y, p.LayerScaleY),
                              left + frame.Width - Cut(bottomRightClamp.X, p.LayerScaleX),
                              top + frame.Height - Cut(bottomRightClamp.Y, p.LayerScaleY));
    // Scaling comes before turning, since unequal factors applied to an already turned quad would
    // skew it.
    ScaleAbout(quad, pivotPoint, p.LayerScaleX, p.LayerScaleY);
    ScaleAbout(quad, anchor, p.SpriteScaleX, p.SpriteScaleY);
    quad.Rotate(p.LayerDegrees * kDegreesToRadians, pivotPoint);
    quad.Rotate(p.SpriteDegrees * kDegreesToRadians, anchor);
    return quad;
}

void AnmFrame::ComputeRotations(const AnmLayerFrame& frame, const AnmLayerState& layer, const SpritePlacement& sprite,
                                float& layerDegrees, float& spriteDegrees)
{
    const Placement p = Place(frame, layer, sprite);
    // The angles are plain sums, not wrapped: a frame at 300 on a layer at 100 gives 400.
    layerDegrees = p.LayerDegrees;
    spriteDegrees = p.SpriteDegrees;
}
