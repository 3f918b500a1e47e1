/*
 * Holds the size and channel count of a decoded PNG and answers the base's size queries from them.
 * The upload in the base asks these getters for the texture size, so Decode must fill the fields
 * before it uploads. They are zero until a first decode succeeds.
 */
#pragma once

#include "Graphics/PC/ImagePlatformBase.h"

namespace ZIRK::Filesys { class StreamBase; }

namespace ZIRK::Graphics {

// An image read from a PNG file with 8-bit components: RGB, RGBA or paletted.
class ImagePng : public ImagePlatformBase
{
public:
    explicit ImagePng(const VertexAttribute* attributes);
    ~ImagePng() override;

    uint32_t GetWidth() const override { return m_width; }
    uint32_t GetHeight() const override { return m_height; }
    uint32_t GetTextureWidth() const override { return m_textureWidth; }
    uint32_t GetTextureHeight() const override { return m_textureHeight; }
    bool LoadFromMemory(const uint8_t* data, uint32_t size, const char* name) override;
    bool Load(const char* path) override;
    int GetChannels() const { return m_channels; }

private:
    bool Decode(ZIRK::Filesys::StreamBase& stream, const char* name);

    uint16_t m_width = 0;
    uint16_t m_height = 0;
    uint16_t m_textureWidth = 0;
    uint16_t m_textureHeight = 0;
    int m_channels = 0;
};

} // namespace ZIRK::Graphics
