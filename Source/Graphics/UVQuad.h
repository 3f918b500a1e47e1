#pragma once

#include "Graphics/Quad.h"

namespace ZIRK::Graphics {

// Texture coordinates of a quad's corners, either 0..1 over the image or in its pixels.
class UVQuad : public Quad
{
public:
    UVQuad() = default;
    UVQuad(float left, float top, float right, float bottom, int normalized);
    UVQuad(const Vector2& topLeft, const Vector2& topRight, const Vector2& bottomLeft, const Vector2& bottomRight);

    // The whole image, normalised.
    static UVQuad FullTexture();

    // Pixel coordinates become 0..1 over the image's own size (not its texture's).
    void Normalize(int imageWidth, int imageHeight);
    bool IsNormalized() const { return Normalized == 1; }

    int Normalized = 0;
};

} // namespace ZIRK::Graphics
