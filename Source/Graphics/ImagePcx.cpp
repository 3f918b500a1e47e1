/*
 * Loads PCX images from memory or from a named file: PcxDecoder fills a DecodedImage and the saved
 * header, then Upload takes over the sizes and creates the texture. Either step failing makes the
 * load fail.
 */
#include "Graphics/ImagePcx.h"

#include "Graphics/DecodedImage.h"

namespace ZIRK::Graphics {

ImagePcx::ImagePcx(const VertexAttribute* attributes) : ImagePlatformBase(attributes)
{
}

ImagePcx::~ImagePcx()
{
    DeleteTextures();
    ImageBase::Unload();
}

bool ImagePcx::LoadFromMemory(const uint8_t* data, uint32_t size, const char* name)
{
    DecodedImage decoded;
    if (data == nullptr || !PcxDecoder::DecodeFromMemory(data, size, name, LoadPremultiplyMode(), decoded, m_header))
        return false;
    if (!Upload(decoded))
        return false;
    // The name is taken on only after the upload has succeeded.
    SetPath(name);
    return UpdateTexCoordScale();
}

bool ImagePcx::Load(const char* path)
{
    return LoadNamedFile(path, [this](ZIRK::Filesys::StreamBase& stream, const char* name) {
        DecodedImage decoded;
        return PcxDecoder::Decode(stream, name, LoadPremultiplyMode(), decoded, m_header) && Upload(decoded);
    });
}

bool ImagePcx::Upload(DecodedImage& decoded)
{
    // Set before UploadDecoded, so that the size getters already answer for the new image.
    m_width = decoded.GetWidth();
    m_height = decoded.GetHeight();
    m_textureWidth = decoded.GetTextureWidth();
    m_textureHeight = decoded.GetTextureHeight();
    return UploadDecoded(decoded);
}

} // namespace ZIRK::Graphics
