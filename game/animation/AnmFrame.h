#pragma once

#include <cstdint>

#include "Math/Vector2.h"
#include "animation/ColorMod.h"

namespace ZIRK::Graphics {
class Quad;
class UVQuad;
} // namespace ZIRK::Graphics

struct AnmLayerFrame;
struct AnmLayerState;

// One frame of a root or null track. Covers the ticks [StartFrame, EndFrame).
struct AnmFrame
{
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

    // What of a sprite places its layers: its own scale, offset, turn and flips.
    struct SpritePlacement
    {
        ZIRK::Math::Vector2 Scale{1.0f, 1.0f};
        ZIRK::Math::Vector2 Offset;
        float Rotation = 0.0f;
        bool FlipX = false;
        bool FlipY = false;
    };

    // Where a layer frame is read from in its spritesheet, in pixels: the frame's crop less
    // the clamps, mirrored when the layer and the sprite flip it differently.
    static ZIRK::Graphics::UVQuad ComputeSourceQuad(const AnmLayerFrame& frame, const AnmLayerState& layer,
                                                    const SpritePlacement& sprite, const ZIRK::Math::Vector2& topLeftClamp,
                                                    const ZIRK::Math::Vector2& bottomRightClamp);
    // Where a layer frame lands on the screen for the sprite drawn at position.
    static ZIRK::Graphics::Quad ComputeDestQuad(const ZIRK::Math::Vector2& position, const AnmLayerFrame& frame,
                                                const AnmLayerState& layer, const SpritePlacement& sprite,
                                                const ZIRK::Math::Vector2& topLeftClamp,
                                                const ZIRK::Math::Vector2& bottomRightClamp);
    // The angles the destination quad is turned by, in degrees: about the layer's pivot
    // point, then about the sprite's anchor. A flipped sprite turns the other way.
    static void ComputeRotations(const AnmLayerFrame& frame, const AnmLayerState& layer, const SpritePlacement& sprite,
                                 float& layerDegrees, float& spriteDegrees);
};
