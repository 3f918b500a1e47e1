/*
 * Loads PNG images from a path or a memory block and hands the texels to the shared upload code.
 * Both routes end in Decode, which takes the sizes from the decoder's result and then calls
 * UploadDecoded. A block in memory is first copied into a stream, since the decoder reads from
 * streams.
 */
#include "Graphics/ImagePng.h"

#include "Filesys/BufferedStream.h"
#include "Graphics/DecodedImage.h"
#include "Graphics/PngDecoder.h"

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
    ZIRK::Filesys::BufferedStream stream;
    if (data == nullptr || !stream.Open(size) || stream.Write(data, 1, size) != size)
        return false;
    stream.Seek(0, 0);
    if (!Decode(stream, name))
        return false;
    return ImageBase::LoadFromMemory(data, size, name);
}

bool ImagePng::Load(const char* path)
{
    return LoadNamedFile(path,
                         [this](ZIRK::Filesys::StreamBase& stream, const char* name) { return Decode(stream, name); });
}

bool ImagePng::Decode(ZIRK::Filesys::StreamBase& stream, const char* name)
{
    DecodedImage decoded;
    if (!PngDecoder::Decode(stream, name, LoadPremultiplyMode(), decoded))
        return false;
    // Set only once decoding has succeeded, so a broken file leaves the earlier sizes alone.
    m_width = static_cast<uint16_t>(decoded.GetWidth());
    m_height = static_cast<uint16_t>(decoded.GetHeight());
    m_textureWidth = static_cast<uint16_t>(decoded.GetTextureWidth());
    m_textureHeight = static_cast<uint16_t>(decoded.GetTextureHeight());
    m_channels = static_cast<int>(decoded.GetChannels());
    return UploadDecoded(decoded);
}

} // namespace ZIRK::Graphics
