#include "Graphics/ImageRGBA.h"

#include "Graphics/ImageDecoders.h"
#include "Graphics/ImageFiles.h"
#include "Memory/MemoryManager.h"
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
    if (!DecodeRGBA(data, size, decoded))
        return false;
    m_width = static_cast<uint16_t>(decoded.Width);
    m_height = static_cast<uint16_t>(decoded.Height);
    m_textureWidth = decoded.TextureWidth;
    m_textureHeight = decoded.TextureHeight;
    UpdateTexCoordScale();
    m_pixelFormat = PIXEL_RGBA;
    PremultiplyTexels(decoded.Pixels, m_width, m_height, m_textureWidth);
    uint8_t* texels = decoded.Pixels;
    decoded.Pixels = nullptr;
    return SetTexelData(texels);
}

bool ImageRGBA::Load(const char* path)
{
    uint32_t size = 0;
    uint8_t* data = ReadImageFile(path, size);
    if (data == nullptr)
        return false;
    const bool loaded = LoadFromMemory(data, size, path);
    ZIRK::Memory::g_MemoryManager.Free(data);
    return loaded;
}

bool ImageRGBA::Reload()
{
    Log(LOG_INFO, "[warn] ImageRGBA::Reload() currently not supported.\n");
    return false;
}

} // namespace ZIRK::Graphics
