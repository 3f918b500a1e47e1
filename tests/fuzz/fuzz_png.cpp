#include <cstddef>
#include <cstdint>

#include "Filesys/BufferedStream.h"
#include "Graphics/DecodedImage.h"
#include "Graphics/PngDecoder.h"

namespace {

// An accepted image must describe a buffer that is really there: read it all.
void CheckDecoded(const ZIRK::Graphics::DecodedImage& image)
{
    using ZIRK::Graphics::DecodedImage;
    if (image.GetTexels() == nullptr || !DecodedImage::IsAcceptedSize(image.GetWidth(), image.GetHeight()) ||
        image.GetPixelFormat() == DecodedImage::FORMAT_UNKNOWN ||
        (image.GetPixelFormat() == DecodedImage::FORMAT_PALETTED) != (image.GetPalette() != nullptr))
        __builtin_trap();
    volatile uint8_t sum = 0;
    for (uint32_t i = 0; i < image.GetTexelBytes(); ++i)
        sum = sum + image.GetTexels()[i];
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > UINT32_MAX)
        return 0;
    ZIRK::Filesys::BufferedStream stream;
    stream.Open(static_cast<uint32_t>(size));
    stream.Write(data, 1, static_cast<uint32_t>(size));
    stream.Seek(0, 0);
    ZIRK::Graphics::DecodedImage image;
    if (ZIRK::Graphics::PngDecoder::Decode(stream, "fuzz.png", ZIRK::Graphics::PremultiplyMode::Linear, image))
        CheckDecoded(image);
    return 0;
}
