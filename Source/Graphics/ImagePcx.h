/*
 * Declares an image type that decodes PCX data, keeps the file's header and answers size queries
 * from values stored at upload, which are 0 until then.
 */
#pragma once

#include "Graphics/PC/ImagePlatformBase.h"
#include "Graphics/PcxDecoder.h"

namespace ZIRK::Graphics {

// An image read from a run-length PCX file of 3 (RGB) or 4 (RGBA) planes.
class ImagePcx : public ImagePlatformBase
{
public:
    explicit ImagePcx(const VertexAttribute* attributes);
    ~ImagePcx() override;

    uint32_t GetWidth() const override { return m_width; }
    uint32_t GetHeight() const override { return m_height; }
    uint32_t GetTextureWidth() const override { return m_textureWidth; }
    uint32_t GetTextureHeight() const override { return m_textureHeight; }
    bool LoadFromMemory(const uint8_t* data, uint32_t size, const char* name) override;
    bool Load(const char* path) override;
    const uint8_t* GetHeader() const { return m_header; }

private:
    bool Upload(DecodedImage& decoded);

    uint8_t m_header[PcxDecoder::kHeaderSize] = {};
    uint32_t m_width = 0;
    uint32_t m_height = 0;
    // Held apart from the image size because the decoder reports the two separately, and the
    // texture coordinates depend on how they relate.
    uint32_t m_textureWidth = 0;
    uint32_t m_textureHeight = 0;
};

} // namespace ZIRK::Graphics
