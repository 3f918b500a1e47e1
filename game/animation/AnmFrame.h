#pragma once

#include <cstdint>

#include "Graphics/UVQuad.h"
#include "Math/Vector2.h"
#include "animation/ColorMod.h"

class ANM2;
struct AnmLayerFrame;
struct AnmLayerState;

// One frame of a root or null track. Covers the ticks [StartFrame, EndFrame).
struct AnmFrame
{
    using Vector2 = ZIRK::Math::Vector2;

    // Where a layer frame is read from in its spritesheet, in pixels: the frame's crop
    // less the clamps, mirrored when the layer and the sprite flip it differently.
    static ZIRK::Graphics::UVQuad ComputeSourceQuad(const AnmLayerFrame& frame, const AnmLayerState& layer,
                                                    const ANM2& sprite, const Vector2& topLeftClamp,
                                                    const Vector2& bottomRightClamp);
    // Where a layer frame lands on the screen for a sprite drawn at position.
    static ZIRK::Graphics::Quad ComputeDestQuad(const Vector2& position, const AnmLayerFrame& frame,
                                                const AnmLayerState& layer, const ANM2& sprite,
                                                const Vector2& topLeftClamp, const Vector2& bottomRightClamp);
    // The angles the destination quad is turned by, in degrees: about the layer's pivot
    // point, then about the sprite's anchor. A flipped sprite turns the other way.
    static void ComputeRotations(const AnmLayerFrame& frame, const AnmLayerState& layer, const ANM2& sprite,
                                 float& layerDegrees, float& spriteDegrees);

    float XPosition = 0.0f;
    float YPosition = 0.0f;
    int32_t Delay = 0;
    bool Visible = true;
    float XScale = 1.0f;
    float YScale = 1.0f;
    ColorMod Color;
    float Rotation = 0.0f;
    bool Interpolated = false;
    int32_t StartFrame = 0;
    int32_t EndFrame = 0;
};
