/*
 * Decodes arbitrary bytes as an RGBA image with gamma-correct premultiplication and checks the
 * image only when decoding reports success.
 */
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "Graphics/RgbaDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > UINT32_MAX)
        return 0;
    ZIRK::Graphics::DecodedImage image;
    if (ZIRK::Graphics::RgbaDecoder::DecodeFromMemory(data, static_cast<uint32_t>(size),
                                                      ZIRK::Graphics::PremultiplyMode::GammaCorrect, image))
        CheckDecodedImage(image);
    return 0;
}
