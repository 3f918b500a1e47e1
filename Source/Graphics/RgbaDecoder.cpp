/*
 * Decodes raw RGBA texels behind a four-byte size header into a DecodedImage. The stream version
 * gathers the remaining bytes and hands them to the memory version, which checks the header, the
 * dimensions and the data length before it allocates. Texels are then copied by row and
 * premultiplied as the mode asks.
 */
#include "Graphics/RgbaDecoder.h"

#include <cstring>

#include "Graphics/DecodedImage.h"
#include "Graphics/ImageFileBytes.h"
#include "System/Log.h"

namespace ZIRK::Graphics {

namespace {

constexpr uint32_t kChannels = 4;

uint32_t ReadLittleEndian16(const uint8_t* bytes)
{
    // The low byte comes first: 0x00, 0x01 gives 256.
    return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8;
}

} // namespace

bool RgbaDecoder::DecodeFromMemory(const uint8_t* data, uint32_t size, PremultiplyMode mode, DecodedImage& out)
{
    out.Clear();
    if (data == nullptr || size < kHeaderSize)
    {
        Log(LOG_INFO, "Image loaded from memory is shorter than its header.\n");
        return false;
    }
    const uint32_t width = ReadLittleEndian16(data);
    const uint32_t height = ReadLittleEndian16(data + 2);
    if (!DecodedImage::IsAcceptedSize(width, height))
    {
        Log(LOG_INFO, "Attempted to load image larger than max supported texture size.\n");
        return false;
    }
    const uint32_t rowBytes = width * kChannels;
    const uint64_t texelBytes = static_cast<uint64_t>(rowBytes) * height;
    // The header check above keeps this subtraction from wrapping. A 2x2 image needs 16 bytes
    // after the header; surplus bytes are ignored.
    if (size - kHeaderSize < texelBytes)
    {
        Log(LOG_INFO, "Image loaded from memory holds %u bytes of texels where %ux%u needs %llu.\n",
            size - kHeaderSize, width, height, static_cast<unsigned long long>(texelBytes));
        return false;
    }
    if (!out.Allocate(width, height, kChannels))
    {
        Log(LOG_INFO, "Could not allocate %d bytes to store texel data for image loaded from memory.\n",
            static_cast<int>(DecodedImage::TexelBytesFor(width, height, kChannels)));
        return false;
    }
    out.ClearOutsideImage();
    const uint8_t* source = data + kHeaderSize;
    // Rows are copied singly because the destination advances by its own stride, while the source
    // is tightly packed.
    for (uint32_t y = 0; y < height; ++y)
        std::memcpy(out.GetTexels() + y * out.GetRowStride(), source + y * rowBytes, rowBytes);
    out.SetPixelFormat(DecodedImage::FORMAT_RGBA);
    AlphaPremultiplier::Apply(out, mode);
    return true;
}

bool RgbaDecoder::Decode(Filesys::StreamBase& stream, PremultiplyMode mode, DecodedImage& out)
{
    ImageFileBytes bytes;
    if (!bytes.ReadRemaining(stream))
    {
        // The memory version, which otherwise clears the output, is not reached here.
        out.Clear();
        return false;
    }
    return DecodeFromMemory(bytes.GetData(), bytes.GetSize(), mode, out);
}

} // namespace ZIRK::Graphics
