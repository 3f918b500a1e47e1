#pragma once

#include <cstdint>

#include "Graphics/AlphaPremultiplier.h"

namespace ZIRK::Filesys { class StreamBase; }

namespace ZIRK::Graphics {

class DecodedImage;

// Raw texels: width and height (16 bits each, little-endian), then
// width x height RGBA texels row by row. Decodes to FORMAT_RGBA.
class RgbaDecoder
{
public:
    static constexpr uint32_t kHeaderSize = 4;

    // False (logged) for an over-sized image, data shorter than its size
    // claims, or no memory; out is then empty.
    static bool DecodeFromMemory(const uint8_t* data, uint32_t size, PremultiplyMode mode, DecodedImage& out);
    // Reads the rest of the stream and decodes it as above.
    static bool Decode(Filesys::StreamBase& stream, PremultiplyMode mode, DecodedImage& out);
};

} // namespace ZIRK::Graphics
