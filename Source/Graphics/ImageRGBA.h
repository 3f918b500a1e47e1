#pragma once

#include "Graphics/PC/ImagePlatformBase.h"

namespace ZIRK::Graphics {

// An image from raw texels: a little-endian 16-bit width and height, then
// width x height RGBA texels row by row.
class ImageRGBA : public ImagePlatformBase
{
public:
    explicit ImageRGBA(const VertexAttribute* attributes);
    ~ImageRGBA() override;

    uint32_t GetWidth() const override { return m_width; }
    uint32_t GetHeight() const override { return m_height; }
    uint32_t GetTextureWidth() const override { return m_textureWidth; }
    uint32_t GetTextureHeight() const override { return m_textureHeight; }
    // The name is not kept.
    bool LoadFromMemory(const uint8_t* data, uint32_t size, const char* name) override;
    bool Load(const char* path) override;
    bool Reload() override;

private:
    bool Upload(DecodedImage& decoded);

    uint16_t m_width = 0;
    uint16_t m_height = 0;
    uint32_t m_textureWidth = 0;
    uint32_t m_textureHeight = 0;
};

} // namespace ZIRK::Graphics
