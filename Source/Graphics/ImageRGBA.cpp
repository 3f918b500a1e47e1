/*
 * Loads images stored as plain RGBA texels, from memory or from a file. Either route decodes into
 * a DecodedImage and passes it to Upload, which records the sizes and then sends the texels on. A
 * failure before Upload leaves the image's fields as they were.
 */
#include "Graphics/ImageRGBA.h"

#include "Graphics/DecodedImage.h"
#include "Graphics/ImageFiles.h"
#include "Graphics/RgbaDecoder.h"
#include "System/Log.h"

namespace ZIRK::Graphics {

ImageRGBA::ImageRGBA(const VertexAttribute* attributes) : ImagePlatformBase(attributes)
{
}

ImageRGBA::~ImageRGBA()
{
    DeleteTextures();
    ImageBase::Unload();
}

bool ImageRGBA::LoadFromMemory(const uint8_t* data, uint32_t size, const char*)
{
    DecodedImage decoded;
    if (data == nullptr || !RgbaDecoder::DecodeFromMemory(data, size, LoadPremultiplyMode(), decoded))
        return false;
    return Upload(decoded);
}

bool ImageRGBA::Load(const char* path)
{
    std::unique_ptr<ZIRK::Filesys::StreamBase> stream = OpenImageFile(path);
    DecodedImage decoded;
    if (stream == nullptr || !RgbaDecoder::Decode(*stream, LoadPremultiplyMode(), decoded))
        return false;
    return Upload(decoded);
}

// Replaces the base's reload, which would drop the textures and load the path again; here the
// image stays as it is.
bool ImageRGBA::Reload()
{
    Log(LOG_INFO, "[warn] ImageRGBA::Reload() currently not supported.\n");
    return false;
}

bool ImageRGBA::Upload(DecodedImage& decoded)
{
    // The sizes come first because UploadDecoded asks the getters how large to make the texture.
    m_width = static_cast<uint16_t>(decoded.GetWidth());
    m_height = static_cast<uint16_t>(decoded.GetHeight());
    m_textureWidth = decoded.GetTextureWidth();
    m_textureHeight = decoded.GetTextureHeight();
    UpdateTexCoordScale();
    return UploadDecoded(decoded);
}

} // namespace ZIRK::Graphics
