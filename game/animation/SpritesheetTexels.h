#pragma once

#include <cstdint>
#include <vector>

#include "Graphics/Color.h"

namespace ZIRK::Graphics { class ImageBase; }

// A copy of a spritesheet's texels, taken at its first texel query and shared through the
// animation cache, so later queries never wait for the GPU. It holds what a read-back gives:
// premultiplied RGBA, or the palette index in red for a paletted sheet.
class SpritesheetTexels
{
public:
    // Reads every texel of image; a sheet that cannot be read keeps no texels.
    explicit SpritesheetTexels(ZIRK::Graphics::ImageBase& image);

    // As the image answers a read: white outside the image or when nothing could be read.
    ZIRK::Graphics::Color GetTexel(int32_t x, int32_t y) const;

    uint32_t GetWidth() const { return m_width; }
    uint32_t GetHeight() const { return m_height; }

private:
    uint32_t m_width = 0;
    uint32_t m_height = 0;
    std::vector<uint8_t> m_rgba;
};
