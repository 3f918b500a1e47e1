/*
 * Manages the texel buffer and palette that a decoder fills. Allocate sets the sizes and the
 * buffer, the decoder writes the texels and sets the pixel format, and the clearing methods zero
 * what it leaves unwritten. The buffer is freed by Clear unless ReleaseTexels has handed it over.
 */
#include "Graphics/DecodedImage.h"

#include <cstring>

#include "Memory/MemoryManager.h"

namespace ZIRK::Graphics {

namespace {
constexpr uint32_t kMaxChannels = 4;
}

DecodedImage::~DecodedImage()
{
    Clear();
}

uint32_t DecodedImage::TextureSizeFor(uint32_t size)
{
    uint32_t texture = kMinTextureSize;
    // 100 gives 128 and 5 gives 8. The second test stops at the top bit, where another shift would
    // give zero and loop forever.
    while (texture < size && texture < 0x80000000u)
        texture <<= 1;
    return texture;
}

uint32_t DecodedImage::TexelBytesFor(uint32_t width, uint32_t height, uint32_t channels)
{
    // The largest accepted image, 16384 x 16384 with 4 channels, needs 2^30 bytes, which fits 32
    // bits; larger sizes must be refused first.
    return TextureSizeFor(width) * TextureSizeFor(height) * channels;
}

void DecodedImage::Clear()
{
    Memory::g_MemoryManager.Free(m_texels);
    m_texels = nullptr;
    m_width = m_height = m_textureWidth = m_textureHeight = m_channels = 0;
    m_pixelFormat = FORMAT_UNKNOWN;
    m_hasPalette = false;
    std::memset(m_palette, 0, sizeof(m_palette));
}

bool DecodedImage::Allocate(uint32_t width, uint32_t height, uint32_t channels)
{
    // Cleared before the checks, so a refused size leaves an empty record, not the previous image.
    Clear();
    if (!IsAcceptedSize(width, height) || channels == 0 || channels > kMaxChannels)
        return false;
    m_texels = static_cast<uint8_t*>(Memory::g_MemoryManager.Allocate(TexelBytesFor(width, height, channels)));
    if (m_texels == nullptr)
        return false;
    m_width = width;
    m_height = height;
    m_textureWidth = TextureSizeFor(width);
    m_textureHeight = TextureSizeFor(height);
    m_channels = channels;
    return true;
}

void DecodedImage::ClearTexels()
{
    if (m_texels != nullptr)
        std::memset(m_texels, 0, GetTexelBytes());
}

void DecodedImage::ClearOutsideImage()
{
    if (m_texels == nullptr)
        return;
    const uint32_t stride = GetRowStride();
    // An image 100 wide with 3 channels has a stride of 384 and uses 300 bytes, so 84 are zeroed
    // in each row.
    const uint32_t used = m_width * m_channels;
    for (uint32_t y = 0; y < m_height; ++y)
        std::memset(m_texels + y * stride + used, 0, stride - used);
    std::memset(m_texels + m_height * stride, 0, (m_textureHeight - m_height) * stride);
}

uint8_t* DecodedImage::ReleaseTexels()
{
    uint8_t* texels = m_texels;
    // Dropping the pointer keeps Clear from freeing the buffer given away; the sizes and format
    // stay readable.
    m_texels = nullptr;
    return texels;
}

void DecodedImage::SetPaletteRGB(const uint8_t* rgb, uint32_t count)
{
    std::memset(m_palette, 0, sizeof(m_palette));
    if (count > kPaletteEntries)
        count = kPaletteEntries;
    for (uint32_t i = 0; i < count; ++i)
    {
        uint8_t* entry = m_palette + i * 4;
        // Source triples are R, G, B, so the colour bytes are reversed behind an opaque alpha.
        // Entries past count keep alpha 0.
        entry[0] = 255;
        entry[1] = rgb[i * 3 + 2];
        entry[2] = rgb[i * 3 + 1];
        entry[3] = rgb[i * 3 + 0];
    }
    m_hasPalette = true;
}

} // namespace ZIRK::Graphics
