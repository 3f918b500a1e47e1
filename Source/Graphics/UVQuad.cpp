/*
 * Builds texture-coordinate quads and converts them from pixels to fractions of the image size.
 */
#include "Graphics/UVQuad.h"

#include <initializer_list>

namespace ZIRK::Graphics {

UVQuad::UVQuad(float left, float top, float right, float bottom, int normalized)
    : Quad(left, top, right, bottom), Normalized(normalized)
{
}

// Normalized keeps its default of 0, so these corners count as pixels.
UVQuad::UVQuad(const Vector2& topLeft, const Vector2& topRight, const Vector2& bottomLeft, const Vector2& bottomRight)
    : Quad(topLeft, topRight, bottomLeft, bottomRight)
{
}

UVQuad UVQuad::FullTexture()
{
    return UVQuad(0.0f, 0.0f, 1.0f, 1.0f, 1);
}

void UVQuad::Normalize(int imageWidth, int imageHeight)
{
    // The flag stops a second call from dividing again. In a 64x64 image (32, 16) becomes (0.5,
    // 0.25).
    if (IsNormalized())
        return;
    const float width = static_cast<float>(imageWidth);
    const float height = static_cast<float>(imageHeight);
    for (Vector2* corner : {&TopLeft, &TopRight, &BottomLeft, &BottomRight})
        *corner = Vector2(corner->X / width, corner->Y / height);
    Normalized = 1;
}

} // namespace ZIRK::Graphics
