/*
 * Loads an image from a file or from memory with the decoder that its format selects. Decoded
 * texels travel in a DecodedImage to Upload, which copies the sizes and passes them on to the base
 * class. A PNG file may take a delayed path: LeaveDecodeForFirstUse keeps the header's size and
 * the premultiply mode and sets FLAG_PIXELS_PENDING, and MakePendingPixels later opens the kept
 * path again, decodes and uploads. Sizes reported in between come from the header, so the later
 * decode has to match them.
 */
#include "Graphics/FileImage.h"

#include <cstring>

#include "Filesys/BufferedStream.h"
#include "Graphics/DecodedImage.h"
#include "Graphics/DisplayValues.h"
#include "Graphics/ImageFiles.h"
#include "Graphics/PngDecoder.h"
#include "Graphics/RgbaDecoder.h"
#include "System/Log.h"

namespace ZIRK::Graphics {

// The comparison is case-sensitive, so "a.PNG" is refused. A dot in a folder name does no harm:
// "dir.png/file" yields "png/file", which matches neither format. On false, format is left unset.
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
    // The formats differ in what follows the upload: PNG leaves the name to the base class, PCX
    // stores it here and sets the coordinate scale, and raw texels had their scale set in Upload.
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
        // True here means the load has succeeded with only the size known; the texels follow at
        // the first use.
        if (LeaveDecodeForFirstUse(stream))
            return true;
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

bool FileImage::LeaveDecodeForFirstUse(ZIRK::Filesys::StreamBase& stream)
{
    // Without a context the texels live in memory, where readers expect them at once; other
    // kinds of PNG are decoded now so that a refusal is logged by the load.
    if (m_format != FORMAT_PNG || !HasGLContext)
        return false;
    // Reading the header moves the stream, so the start is kept for the full decoder to begin from
    // the same place.
    const uint32_t start = stream.Tell();
    PngDecoder::Header header;
    // Files with an empty or oversized image also go to the full decoder now, as do those whose
    // header cannot be read.
    if (!PngDecoder::ReadHeader(stream, header) || header.DirectChannels == 0 || header.Width == 0 ||
        header.Height == 0 || !DecodedImage::IsAcceptedSize(header.Width, header.Height))
    {
        stream.Seek(static_cast<int32_t>(start), 0);
        return false;
    }
    // The previous texture must go before the new size is stored, or it would be shown with sizes
    // that are not its own.
    DeleteTextures();
    m_width = header.Width;
    m_height = header.Height;
    // The same rounding as in DecodedImage::Allocate, so the texture made later has the size
    // reported now: 100 pixels give 128 in both.
    m_textureWidth = DecodedImage::TextureSizeFor(header.Width);
    m_textureHeight = DecodedImage::TextureSizeFor(header.Height);
    m_channels = static_cast<int>(header.DirectChannels);
    m_pixelFormat = header.DirectChannels == 4 ? PIXEL_RGBA : PIXEL_RGB;
    m_pendingMode = LoadPremultiplyMode();
    SetFilter(0, 0);
    SetWrap(1, 1);
    SetFlags(FLAG_PIXELS_PENDING);
    return true;
}

void FileImage::MakePendingPixels()
{
    ImagePlatformBase::MakePendingPixels();
    DecodedImage decoded;
    // A failed decode and a failed upload end alike, with a clear texture in place of the image.
    if (!DecodePendingFile(decoded) || !UploadPendingTexels(decoded))
        ShowNothing();
    UpdateTexCoordScale();
}

bool FileImage::DecodePendingFile(DecodedImage& decoded)
{
    // The substitute name is only for messages; the file is opened by m_path itself.
    const char* name = m_path != nullptr ? m_path : "unknown";
    std::unique_ptr<ZIRK::Filesys::StreamBase> stream = OpenImageFile(m_path);
    if (stream == nullptr || !PngDecoder::Decode(*stream, name, m_pendingMode, decoded))
    {
        // The line a failed load writes, written at the first use.
        Log(LOG_INFO, "Failed to load image %s\n", name);
        return false;
    }
    // The file is read a second time here and may have been replaced. Quads written since the load
    // used the old size, so different dimensions or channels are refused.
    if (decoded.GetWidth() != m_width || decoded.GetHeight() != m_height ||
        static_cast<int>(decoded.GetChannels()) != m_channels)
    {
        Log(LOG_ERROR, "Image \"%s\" changed since it was loaded: %ux%u, %u bytes a texel, not %ux%u, %d\n", name,
            decoded.GetWidth(), decoded.GetHeight(), decoded.GetChannels(), m_width, m_height, m_channels);
        return false;
    }
    return true;
}

void FileImage::ShowNothing()
{
    // The size the load read stays, so the quads already written keep their coordinates.
    const uint8_t clear[4] = {0, 0, 0, 0};
    // The clear texel has four bytes, so an image loaded as RGB has to change format before it is
    // filled.
    m_pixelFormat = PIXEL_RGBA;
    SetUniformTexels(clear);
}

bool FileImage::Decode(ZIRK::Filesys::StreamBase& stream, const char* name, DecodedImage& decoded)
{
    const PremultiplyMode mode = LoadPremultiplyMode();
    switch (m_format)
    {
    case FORMAT_PNG:
        return PngDecoder::Decode(stream, name, mode, decoded);
    case FORMAT_PCX:
        // The PCX decoder also receives m_header, which GetHeader exposes afterwards.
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
        // A short write would hand the decoder a truncated file, so it counts as failure.
        if (!stream.Open(size) || stream.Write(data, 1, size) != size)
            return false;
        // Writing left the position at the end, and the decoder reads from the current position.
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
    // The sizes are copied first because the coordinate scale for raw texels is updated before the
    // upload.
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
