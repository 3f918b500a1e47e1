/*
 * Feeds arbitrary bytes through a stream to the PNG decoder and checks the resulting image only
 * when decoding reports success.
 */
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "Graphics/PngDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > UINT32_MAX)
        return 0;
    ZIRK::Filesys::BufferedStream stream;
    LoadFuzzInput(stream, data, size);
    ZIRK::Graphics::DecodedImage image;
    if (ZIRK::Graphics::PngDecoder::Decode(stream, "fuzz.png", ZIRK::Graphics::PremultiplyMode::Linear, image))
        CheckDecodedImage(image);
    return 0;
}
