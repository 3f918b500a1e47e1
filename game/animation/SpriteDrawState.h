#pragma once

#include "Graphics/BlendMode.h"
#include "Graphics/UVQuad.h"

namespace ZIRK::Graphics { class ImageBase; }

class ColorMod;

// The graphics state a sprite draws under: the colour-offset program and a layer's blend
// mode. The blend mode current at construction is current again at destruction; the
// program stays.
class SpriteDrawState
{
public:
    SpriteDrawState();
    ~SpriteDrawState();
    SpriteDrawState(const SpriteDrawState&) = delete;
    SpriteDrawState& operator=(const SpriteDrawState&) = delete;

    // New quads and batches take the colour-offset program and blend.
    void Use(const ZIRK::Graphics::BlendMode& blend);

    // Queues one quad on image with the colour's tint as vertex colour and its colorize and
    // offset in the program's attributes. False when the image dropped the quad.
    static bool SubmitQuad(ZIRK::Graphics::ImageBase& image, const ZIRK::Graphics::UVQuad& source,
                           const ZIRK::Graphics::Quad& dest, const ColorMod& colour);
    // The explicit batch pair of an image.
    static void StartBatch(ZIRK::Graphics::ImageBase& image);
    static void EndBatch(ZIRK::Graphics::ImageBase& image);
    static bool IsInBatch(const ZIRK::Graphics::ImageBase& image);
    // Switches a loaded spritesheet to the vertex layout of the colour-offset program.
    static void UseColorOffsetLayout(ZIRK::Graphics::ImageBase& image);

private:
    ZIRK::Graphics::BlendMode m_saved;
};
