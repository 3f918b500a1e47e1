#pragma once

#include <cstdint>

#include "Graphics/AlphaPremultiplier.h"

namespace ZIRK::Filesys { class StreamBase; }

namespace ZIRK::Graphics {

class DecodedImage;

// PCX images of 3 (RGB) or 4 (RGBA) planes of 8 bits, run-length coded.
// Header fields read (little-endian): xmin, ymin, xmax, ymax at 4, 6, 8, 10;
// byte 64 is 1 when the colours are already premultiplied; planes at 65;
// bytes per plane line at 66.
class PcxDecoder
{
public:
    static constexpr uint32_t kHeaderSize = 128;

    // Decodes a whole file. name only labels log messages (null reads
    // "unknown"). headerOut, when given, receives the kHeaderSize header bytes
    // of an accepted file. False (logged) for a short or inconsistent header,
    // an over-sized image, a plane count other than 3 or 4, lines narrower
    // than the image or wider than its texture, run-length data that ends early, or no memory; out is then
    // empty.
    static bool DecodeFromMemory(const uint8_t* data, uint32_t size, const char* name, PremultiplyMode mode,
                                 DecodedImage& out, uint8_t* headerOut = nullptr);
    // Reads the rest of the stream and decodes it as above.
    static bool Decode(Filesys::StreamBase& stream, const char* name, PremultiplyMode mode, DecodedImage& out,
                       uint8_t* headerOut = nullptr);
};

} // namespace ZIRK::Graphics
