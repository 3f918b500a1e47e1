/*
 * Decodes arbitrary bytes as a PCX image held in memory and checks the image when the decoder
 * accepts them.
 */
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "Graphics/PcxDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The decoder takes a 32-bit size, which the cast below would cut short.
    if (size > UINT32_MAX)
        return 0;
    ZIRK::Graphics::DecodedImage image;
    uint8_t header[ZIRK::Graphics::PcxDecoder::kHeaderSize];
    if (ZIRK::Graphics::PcxDecoder::DecodeFromMemory(data, static_cast<uint32_t>(size), "fuzz.pcx",
                                                     ZIRK::Graphics::PremultiplyMode::Linear, image, header))
        CheckDecodedImage(image);
    return 0;
}
