#include "animation/SpritesheetTexels.h"

#include <algorithm>
#include <cstddef>

#include "Graphics/ImageBase.h"

namespace {

constexpr size_t kBandBytes = 256 * 1024;

} // namespace

SpritesheetTexels::SpritesheetTexels(ZIRK::Graphics::ImageBase& image)
{
    const uint32_t width = image.GetWidth();
    const uint32_t height = image.GetHeight();
    if (width == 0 || height == 0)
        return;
    // Read in bands through a small buffer, so the copy is written once and never zero-filled
    // first; a band is one read-back when the texels live only in a texture.
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    const uint32_t bandRows = static_cast<uint32_t>(std::clamp<size_t>(kBandBytes / rowBytes, 1, height));
    std::vector<uint8_t> band(rowBytes * bandRows);
    std::vector<uint8_t> rgba;
    rgba.reserve(rowBytes * height);
    for (uint32_t y = 0; y < height; y += bandRows)
    {
        const uint32_t rows = std::min(bandRows, height - y);
        if (!image.GetTexelRegion(0, y, width, rows, band.data()))
            return;
        rgba.insert(rgba.end(), band.begin(), band.begin() + static_cast<std::ptrdiff_t>(rowBytes * rows));
    }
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
