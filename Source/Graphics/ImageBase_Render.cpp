/*
 * Offers several ways to place an image on the screen and brings them all down to SubmitQuad,
 * which takes normalized texture coordinates and a destination quad. The overloads with one colour
 * repeat it for the four corners. Each returns what SubmitQuad returns, so null means that no quad
 * was queued.
 */
#include <cmath>

#include "Graphics/ImageBase.h"

namespace ZIRK::Graphics {

float* ImageBase::RenderQuad(const UVQuad& uv, const Quad& dest, const Color& c0, const Color& c1, const Color& c2,
                             const Color& c3)
{
    UVQuad coords = uv;
    coords.Normalize(GetWidth(), GetHeight());
    return SubmitQuad(coords, dest, c0, c1, c2, c3);
}

float* ImageBase::RenderQuad(const UVQuad& uv, const Quad& dest, const Color& colour)
{
    return RenderQuad(uv, dest, colour, colour, colour, colour);
}

// Draws part of the image at its natural size. The size is measured from the coordinates as given,
// before they are normalized, and its absolute value lets mirrored coordinates work too.
float* ImageBase::RenderRegion(const UVQuad& uv, const Vector2& position, const Color& c0, const Color& c1,
                               const Color& c2, const Color& c3)
{
    UVQuad coords = uv;
    Vector2 size(std::fabs(uv.TopRight.X - uv.TopLeft.X), std::fabs(uv.BottomLeft.Y - uv.TopLeft.Y));
    // Normalized coordinates are fractions of the image: a width of 0.25 on an image 256 pixels
    // wide gives 64. Pixel coordinates already give the size.
    if (uv.IsNormalized())
        size = Vector2(size.X * static_cast<float>(GetWidth()), size.Y * static_cast<float>(GetHeight()));
    else
        coords.Normalize(GetWidth(), GetHeight());
    return SubmitQuad(coords, Quad(position, size), c0, c1, c2, c3);
}

float* ImageBase::RenderRegion(const UVQuad& uv, const Vector2& position, const Color& colour)
{
    return RenderRegion(uv, position, colour, colour, colour, colour);
}

float* ImageBase::RenderDest(const Quad& dest, const Color& c0, const Color& c1, const Color& c2, const Color& c3)
{
    return SubmitQuad(UVQuad::FullTexture(), dest, c0, c1, c2, c3);
}

float* ImageBase::RenderDest(const Quad& dest, const Color& colour)
{
    return RenderDest(dest, colour, colour, colour, colour);
}

float* ImageBase::RenderAt(const Vector2& position, const Color& c0, const Color& c1, const Color& c2,
                           const Color& c3)
{
    const Vector2 size(static_cast<float>(GetWidth()), static_cast<float>(GetHeight()));
    return SubmitQuad(UVQuad::FullTexture(), Quad(position, size), c0, c1, c2, c3);
}

float* ImageBase::RenderAt(const Vector2& position, const Color& colour)
{
    return RenderAt(position, colour, colour, colour, colour);
}

} // namespace ZIRK::Graphics
