#include "Graphics/ImagePcx.h"

#include "Graphics/ImageDecoders.h"
#include "Graphics/ImageFiles.h"
#include "Graphics/PC/Manager.h"
#include "Memory/MemoryManager.h"
#include "System/Log.h"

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
    if (!Decode(data, size, name))
        return false;
    SetPath(name);
    return UpdateTexCoordScale();
}

bool ImagePcx::Load(const char* path)
{
    uint32_t size = 0;
    uint8_t* data = ReadImageFile(path, size);
    if (data == nullptr)
        return false;
    char* resolved = ResolveImagePath(path);
    const char* name = resolved != nullptr ? resolved : path;
    const bool decoded = Decode(data, size, name);
    ZIRK::Memory::g_MemoryManager.Free(data);
    if (decoded)
    {
        SetPath(name);
        UpdateTexCoordScale();
    }
    delete[] resolved;
    return decoded;
}

bool ImagePcx::Reload()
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

bool ImagePcx::Decode(const uint8_t* data, uint32_t size, const char* name)
{
    DecodedImage decoded;
    if (!DecodePcx(data, size, name, decoded))
        return false;
    return Upload(decoded, name);
}

bool ImagePcx::Upload(DecodedImage& decoded, const char* name)
{
    m_width = decoded.Width;
    m_height = decoded.Height;
    m_textureWidth = decoded.TextureWidth;
    m_textureHeight = decoded.TextureHeight;
    m_pixelFormat = decoded.Format;
    const bool premultiplyOn = g_GraphicsManager.GetPremultipliedAlpha();
    if (decoded.Premultiplied && !premultiplyOn)
        Log(LOG_INFO, "Pcx image \"%s\" has premultiplied alpha but premultipled alpha is not turned on\n",
            name != nullptr ? name : "unknown");
    if (m_pixelFormat == PIXEL_RGBA && !decoded.Premultiplied)
        PremultiplyTexels(decoded.Pixels, m_width, m_height, m_textureWidth);
    uint8_t* texels = decoded.Pixels;
    decoded.Pixels = nullptr;
    return SetTexelData(texels);
}

} // namespace ZIRK::Graphics
