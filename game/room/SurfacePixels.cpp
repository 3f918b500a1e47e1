/*
 * Reads a surface into one byte buffer, four bytes a pixel and row after row, and answers pixel
 * lookups from it.
 */
#include "room/SurfacePixels.h"

#include "Graphics/ImageBase.h"

bool SurfacePixels::ReadFrom(ZIRK::Graphics::ImageBase* surface)
{
    Clear();
    if (surface == nullptr || surface->GetWidth() == 0 || surface->GetHeight() == 0)
        return false;
    const uint32_t width = surface->GetWidth();
    const uint32_t height = surface->GetHeight();
    m_rgba.resize(static_cast<size_t>(width) * height * 4);
    if (!surface->GetTexelRegion(0, 0, width, height, m_rgba.data()))
        return false;
    m_width = width;
    m_height = height;
    return true;
}

void SurfacePixels::Clear()
{
    // The buffer keeps its bytes; the zero sizes alone make GetPixel refuse every position.
    m_width = 0;
    m_height = 0;
}

bool SurfacePixels::GetPixel(int32_t x, int32_t y, ZIRK::Graphics::Color& out) const
{
    if (x < 0 || y < 0 || static_cast<uint32_t>(x) >= m_width || static_cast<uint32_t>(y) >= m_height)
        return false;
    // With a width of 10, pixel (3, 2) starts at byte (2 * 10 + 3) * 4 = 92.
    const uint8_t* texel = m_rgba.data() + (static_cast<size_t>(y) * m_width + static_cast<uint32_t>(x)) * 4;
    out = ZIRK::Graphics::Color(texel[0] / 255.0f, texel[1] / 255.0f, texel[2] / 255.0f, texel[3] / 255.0f);
    return true;
}
