#include "Graphics/ImagePcx.h"

#include "Graphics/DecodedImage.h"
#include "Graphics/ImageFiles.h"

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
    SetPath(name);
    return UpdateTexCoordScale();
}

bool ImagePcx::Load(const char* path)
{
    std::unique_ptr<ZIRK::Filesys::StreamBase> stream = OpenImageFile(path);
    if (stream == nullptr)
        return false;
    char* resolved = ResolveImagePath(path);
    const char* name = resolved != nullptr ? resolved : path;
    DecodedImage decoded;
    const bool loaded =
        PcxDecoder::Decode(*stream, name, LoadPremultiplyMode(), decoded, m_header) && Upload(decoded);
    if (loaded)
    {
        SetPath(name);
        UpdateTexCoordScale();
    }
    delete[] resolved;
    return loaded;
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

bool ImagePcx::Upload(DecodedImage& decoded)
{
    m_width = decoded.GetWidth();
    m_height = decoded.GetHeight();
    m_textureWidth = decoded.GetTextureWidth();
    m_textureHeight = decoded.GetTextureHeight();
    return UploadDecoded(decoded);
}

} // namespace ZIRK::Graphics
