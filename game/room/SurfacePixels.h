#pragma once

#include <cstdint>
#include <vector>

#include "Graphics/Color.h"

namespace ZIRK::Graphics {
class ImageBase;
}

// A copy in memory of a painted surface's pixels, read back once after painting, so that
// lookups during the frame never stall on the GPU.
class SurfacePixels
{
public:
    // Replaces the copy with the whole surface; false, leaving the copy empty, when it could
    // not be read. The buffer grows only for a larger surface.
    bool ReadFrom(ZIRK::Graphics::ImageBase* surface);
    void Clear();
    // False outside the copy and while it is empty.
    bool GetPixel(int32_t x, int32_t y, ZIRK::Graphics::Color& out) const;
    uint32_t GetWidth() const { return m_width; }
    uint32_t GetHeight() const { return m_height; }

private:
    std::vector<uint8_t> m_rgba;
    uint32_t m_width = 0;
    uint32_t m_height = 0;
};
