#include "Graphics/ImagePng.h"

#include "Graphics/ImageDecoders.h"
#include "Graphics/ImageFiles.h"
#include "Memory/MemoryManager.h"

namespace ZIRK::Graphics {

ImagePng::ImagePng(const VertexAttribute* attributes) : ImagePlatformBase(attributes)
{
}

ImagePng::~ImagePng()
{
    DeleteTextures();
    ImageBase::Unload();
}

bool ImagePng::LoadFromMemory(const uint8_t* data, uint32_t size, const char* name)
{
    if (!Decode(data, size, name))
        return false;
    return ImageBase::LoadFromMemory(data, size, name);
}

bool ImagePng::Load(const char* path)
{
    char* resolved = ResolveImagePath(path);
    uint32_t size = 0;
    uint8_t* data = ReadImageFile(path, size);
    const bool decoded = data != nullptr && Decode(data, size, resolved != nullptr ? resolved : path);
    ZIRK::Memory::g_MemoryManager.Free(data);
    if (decoded)
    {
        SetPath(resolved);
        UpdateTexCoordScale();
    }
    delete[] resolved;
    return decoded;
}

bool ImagePng::Reload()
{
    char* path = CopyPath();
    if (path == nullptr)
        return false;
    DeleteTextures();
    UnloadKeepingVertexFormat();
    const bool loaded = Load(path);
    delete[] path;
    return loaded;
}

bool ImagePng::Decode(const uint8_t* data, uint32_t size, const char* name)
{
    DecodedImage decoded;
    if (!DecodePng(data, size, name, decoded))
        return false;
    return Upload(decoded);
}

bool ImagePng::Upload(DecodedImage& decoded)
{
    m_width = static_cast<uint16_t>(decoded.Width);
    m_height = static_cast<uint16_t>(decoded.Height);
    m_textureWidth = static_cast<uint16_t>(decoded.TextureWidth);
    m_textureHeight = static_cast<uint16_t>(decoded.TextureHeight);
    m_channels = static_cast<int>(decoded.Channels);
    m_pixelFormat = decoded.Format;
    if (m_pixelFormat == PIXEL_RGBA)
        PremultiplyTexels(decoded.Pixels, m_width, m_height, m_textureWidth);
    uint8_t* texels = decoded.Pixels;
    decoded.Pixels = nullptr;
    if (!SetTexelData(texels))
        return false;
    if (decoded.HasPalette)
        SetPalette(decoded.Palette);
    return true;
}

} // namespace ZIRK::Graphics
