#include "Graphics/FileImage.h"

#include <cstring>

#include "Filesys/BufferedStream.h"
#include "Graphics/DecodedImage.h"
#include "Graphics/ImageFiles.h"
#include "Graphics/PngDecoder.h"
#include "Graphics/RgbaDecoder.h"
#include "System/Log.h"

namespace ZIRK::Graphics {

bool FileImage::FormatOfPath(const char* path, Format& format)
{
    const char* dot = std::strrchr(path, '.');
    const char* extension = dot != nullptr ? dot + 1 : "";
    if (std::strcmp(extension, "png") == 0)
        format = FORMAT_PNG;
    else if (std::strcmp(extension, "pcx") == 0)
        format = FORMAT_PCX;
    else
        return false;
    return true;
}

FileImage::FileImage(Format format, const VertexAttribute* attributes)
    : ImagePlatformBase(attributes), m_format(format)
{
    AllowAtlas();
}

FileImage::~FileImage()
{
    DeleteTextures();
    ImageBase::Unload();
}

bool FileImage::LoadFromMemory(const uint8_t* data, uint32_t size, const char* name)
{
    DecodedImage decoded;
    if (data == nullptr || !DecodeFromMemory(data, size, name, decoded) || !Upload(decoded))
        return false;
    switch (m_format)
    {
    case FORMAT_PNG:
        return ImageBase::LoadFromMemory(data, size, name);
    case FORMAT_PCX:
        SetPath(name);
        return UpdateTexCoordScale();
    case FORMAT_RGBA:
        break;
    }
    return true;
}

bool FileImage::Load(const char* path)
{
    if (m_format == FORMAT_RGBA)
    {
        std::unique_ptr<ZIRK::Filesys::StreamBase> stream = OpenImageFile(path);
        DecodedImage decoded;
        return stream != nullptr && Decode(*stream, nullptr, decoded) && Upload(decoded);
    }
    return LoadNamedFile(path, [this](ZIRK::Filesys::StreamBase& stream, const char* name) {
        DecodedImage decoded;
        return Decode(stream, name, decoded) && Upload(decoded);
    });
}

bool FileImage::Reload()
{
    if (m_format != FORMAT_RGBA)
        return ImagePlatformBase::Reload();
    Log(LOG_WARN, "[warn] ImageRGBA::Reload() currently not supported.\n");
    return false;
}

bool FileImage::Decode(ZIRK::Filesys::StreamBase& stream, const char* name, DecodedImage& decoded)
{
    const PremultiplyMode mode = LoadPremultiplyMode();
    switch (m_format)
    {
    case FORMAT_PNG:
        return PngDecoder::Decode(stream, name, mode, decoded);
    case FORMAT_PCX:
        return PcxDecoder::Decode(stream, name, mode, decoded, m_header);
    case FORMAT_RGBA:
        return RgbaDecoder::Decode(stream, mode, decoded);
    }
    return false;
}

bool FileImage::DecodeFromMemory(const uint8_t* data, uint32_t size, const char* name, DecodedImage& decoded)
{
    const PremultiplyMode mode = LoadPremultiplyMode();
    switch (m_format)
    {
    case FORMAT_PNG:
    {
        // The PNG reader takes a stream only.
        ZIRK::Filesys::BufferedStream stream;
        if (!stream.Open(size) || stream.Write(data, 1, size) != size)
            return false;
        stream.Seek(0, 0);
        return PngDecoder::Decode(stream, name, mode, decoded);
    }
    case FORMAT_PCX:
        return PcxDecoder::DecodeFromMemory(data, size, name, mode, decoded, m_header);
    case FORMAT_RGBA:
        return RgbaDecoder::DecodeFromMemory(data, size, mode, decoded);
    }
    return false;
}

bool FileImage::Upload(DecodedImage& decoded)
{
    m_width = decoded.GetWidth();
    m_height = decoded.GetHeight();
    m_textureWidth = decoded.GetTextureWidth();
    m_textureHeight = decoded.GetTextureHeight();
    m_channels = static_cast<int>(decoded.GetChannels());
    // Raw texels have no named load step that sets the scale after the upload.
    if (m_format == FORMAT_RGBA)
        UpdateTexCoordScale();
    return UploadDecoded(decoded);
}

} // namespace ZIRK::Graphics
