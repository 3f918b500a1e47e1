#pragma once

#include "Graphics/Color.h"
#include "Graphics/ImageManager.h"
#include "Graphics/Quad.h"

namespace ZIRK::Graphics {

// Draws coloured lines and quads through one small white image, so untextured
// shapes share the quad batches of everything else.
class ShapeRenderer
{
public:
    using Vector2 = ZIRK::Math::Vector2;

    bool Init();
    // Drops the renderer's image (engine shutdown, before the image manager's report).
    void Release();

    // A band of the given thickness from a to b, coloured from ca to cb.
    float* RenderLine(const Vector2& a, const Vector2& b, const Color& ca, const Color& cb, float thickness);
    // Corners TL, TR, BL, BR with their colours.
    float* RenderQuad(const Quad& quad, const Color& c0, const Color& c1, const Color& c2, const Color& c3);

    ProceduralImageBase* GetImage() const { return m_image.Get(); }

private:
    ProceduralImageHandle m_image;
};

extern ShapeRenderer g_ShapeRenderer;

} // namespace ZIRK::Graphics
