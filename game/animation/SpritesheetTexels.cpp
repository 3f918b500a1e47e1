#include "animation/SpritesheetTexels.h"

#include "Graphics/ImageBase.h"

SpritesheetTexels::SpritesheetTexels(ZIRK::Graphics::ImageBase& image)
{
    const uint32_t width = image.GetWidth();
    const uint32_t height = image.GetHeight();
    if (width == 0 || height == 0)
        return;
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
    if (!image.GetTexelRegion(0, 0, width, height, rgba.data()))
        return;
    m_width = width;
    m_height = height;
    m_rgba.swap(rgba);
}

ZIRK::Graphics::Color SpritesheetTexels::GetTexel(int32_t x, int32_t y) const
{
    if (x < 0 || y < 0 || static_cast<uint32_t>(x) >= m_width || static_cast<uint32_t>(y) >= m_height)
        return ZIRK::Graphics::Color(1.0f, 1.0f, 1.0f, 1.0f);
    const uint8_t* texel = m_rgba.data() + (static_cast<size_t>(y) * m_width + static_cast<uint32_t>(x)) * 4;
    return ZIRK::Graphics::Color(texel[0] / 255.0f, texel[1] / 255.0f, texel[2] / 255.0f, texel[3] / 255.0f);
}
