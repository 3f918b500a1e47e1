#include <cstddef>
#include <cstdint>

#include "Graphics/DecodedImage.h"
#include "Graphics/PcxDecoder.h"

namespace {

// An accepted image must describe a buffer that is really there: read it all.
void CheckDecoded(const ZIRK::Graphics::DecodedImage& image)
{
    using ZIRK::Graphics::DecodedImage;
    if (image.GetTexels() == nullptr || !DecodedImage::IsAcceptedSize(image.GetWidth(), image.GetHeight()) ||
        image.GetPixelFormat() == DecodedImage::FORMAT_UNKNOWN)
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
    ZIRK::Graphics::DecodedImage image;
    uint8_t header[ZIRK::Graphics::PcxDecoder::kHeaderSize];
    if (ZIRK::Graphics::PcxDecoder::DecodeFromMemory(data, static_cast<uint32_t>(size), "fuzz.pcx",
                                                     ZIRK::Graphics::PremultiplyMode::Linear, image, header))
        CheckDecoded(image);
    return 0;
}
