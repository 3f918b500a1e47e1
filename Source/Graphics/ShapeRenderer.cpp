/*
 * Draws untextured lines and quads as quads of one small white image, using the colour shader.
 * Init must have created the image; without it, or when every given colour has zero alpha, the
 * draw calls return null. Otherwise they return what the image's RenderDest gives.
 */
#include "Graphics/ShapeRenderer.h"

#include "Graphics/PC/Manager.h"
#include "Graphics/ProceduralImageBase.h"

namespace ZIRK::Graphics {

ShapeRenderer g_ShapeRenderer;

namespace {

constexpr uint32_t kImageSide = 8;

} // namespace

bool ShapeRenderer::Init()
{
    m_image = g_ImageManager.CreateProceduralImage(kImageSide, kImageSide, "Shape Renderer", Color(1.0f, 1.0f, 1.0f, 1.0f));
    if (m_image.Get() == nullptr)
        return false;
    m_image->SetAttributeFormat(ColourAttributes);
    return true;
}

void ShapeRenderer::Release()
{
    m_image = ProceduralImageHandle();
}

float* ShapeRenderer::RenderLine(const Vector2& a, const Vector2& b, const Color& ca, const Color& cb, float thickness)
{
    if ((ca.A == 0.0f && cb.A == 0.0f) || m_image.Get() == nullptr)
        return nullptr;
    g_GraphicsManager.SelectDefaultShader(Manager_GL::SHADER_COLOUR);
    const Vector2 d = b - a;
    // A line whose ends coincide has no direction: it is drawn as nothing.
    const float length = d.Length();
    if (length == 0.0f)
        return nullptr;
    // The unit normal moves each end half the thickness to either side. From (0, 10) to (100, 10)
    // with thickness 4, half is (0, 2), and after the half-unit shift the band spans Y 7.5 to
    // 11.5.
    const Vector2 normal = Vector2(-d.Y, d.X) / length;
    const Vector2 half = normal * (thickness * 0.5f);
    const Vector2 lower(0.0f, 0.5f);
    const Quad quad(a - half - lower, b - half - lower, a + half - lower, b + half - lower);
    // Left corners lie at a and right corners at b, hence the alternating colours.
    return m_image->RenderDest(quad, ca, cb, ca, cb);
}

float* ShapeRenderer::RenderQuad(const Quad& quad, const Color& c0, const Color& c1, const Color& c2, const Color& c3)
{
    if ((c0.A == 0.0f && c1.A == 0.0f && c2.A == 0.0f && c3.A == 0.0f) || m_image.Get() == nullptr)
        return nullptr;
    g_GraphicsManager.SelectDefaultShader(Manager_GL::SHADER_COLOUR);
    return m_image->RenderDest(quad, c0, c1, c2, c3);
}

} // namespace ZIRK::Graphics
