/*
 * Sets the blend mode and shader for sprites and passes their quads to an image. An object saves
 * the current blend mode when built, Use may then change it any number of times, and the
 * destructor puts the saved one back. The static methods do not touch the saved mode and work on
 * the given image alone.
 */
#include "animation/SpriteDrawState.h"

#include "Graphics/ImageBase.h"
#include "Graphics/PC/Manager.h"
#include "Graphics/PC/PostEffectShaders.h"
#include "animation/ColorMod.h"

namespace {

using ZIRK::Graphics::g_GraphicsManager;

void MakeCurrent(const ZIRK::Graphics::BlendMode& blend)
{
    g_GraphicsManager.SetBlendFactors(blend.SrcRGB, blend.DstRGB, blend.SrcAlpha, blend.DstAlpha);
}

// The extra attributes are written only into vertices laid out for the program.
bool HasColorOffsetLayout(const ZIRK::Graphics::ImageBase& image)
{
    // 16 floats of 4 bytes give 64 bytes per vertex.
    return image.GetVertexSize() == ColorMod::kVertexFloats * sizeof(float);
}

} // namespace

SpriteDrawState::SpriteDrawState() : m_saved(g_GraphicsManager.GetBlendMode())
{
}

SpriteDrawState::~SpriteDrawState()
{
    MakeCurrent(m_saved);
}

void SpriteDrawState::Use(const ZIRK::Graphics::BlendMode& blend)
{
    MakeCurrent(blend);
    g_GraphicsManager.SetShader(&ZIRK::Graphics::g_ColorOffsetShader);
}

bool SpriteDrawState::SubmitQuad(ZIRK::Graphics::ImageBase& image, const ZIRK::Graphics::UVQuad& source,
                                 const ZIRK::Graphics::Quad& dest, const ColorMod& colour)
{
    float* vertices = image.RenderQuad(source, dest, colour.GetTint());
    if (vertices == nullptr)
        return false;
    // An image with another vertex size still draws with the tint but gets no colorize or offset,
    // because ApplyToQuad would write at strides that do not match its vertices.
    if (HasColorOffsetLayout(image))
        colour.ApplyToQuad(vertices);
    return true;
}

void SpriteDrawState::StartBatch(ZIRK::Graphics::ImageBase& image)
{
    image.StartBatch(true);
}

void SpriteDrawState::EndBatch(ZIRK::Graphics::ImageBase& image)
{
    image.EndBatch();
}

bool SpriteDrawState::IsInBatch(const ZIRK::Graphics::ImageBase& image)
{
    return (image.GetFlags() & ZIRK::Graphics::ImageBase::FLAG_EXPLICIT_BATCH) != 0;
}

void SpriteDrawState::UseColorOffsetLayout(ZIRK::Graphics::ImageBase& image)
{
    image.SetAttributeFormat(ZIRK::Graphics::ColorOffsetAttributes);
}
