#pragma once

#include <cstdint>

#include "Graphics/AlphaPremultiplier.h"

namespace ZIRK::Filesys { class StreamBase; }

namespace ZIRK::Graphics {

class DecodedImage;

// PNG images with 8-bit components through libpng: paletted (FORMAT_PALETTED
// with the palette in the record), RGB and RGBA. Gray images have an
// unsupported channel count. Transparency chunks are not applied; a gAMA chunk
// is corrected to a screen gamma of 2.2.
class PngDecoder
{
public:
    static constexpr uint32_t kSignatureSize = 8;

    // What the header chunk tells without decoding a row.
    struct Header
    {
        uint32_t Width = 0;
        uint32_t Height = 0;
        // Bytes per texel a decode gives for an 8-bit RGB (3) or RGBA (4) image; 0 for any
        // other kind, whose decode alone tells what it gives or why it refuses.
        uint32_t DirectChannels = 0;
    };

    // Decodes from the stream's current position. name only labels log
    // messages (null reads "unknown"). A stream without the PNG signature
    // gives false without a message; every other refusal is logged. On
    // false out is empty.
    static bool Decode(Filesys::StreamBase& stream, const char* name, PremultiplyMode mode, DecodedImage& out);
    // Reads the signature and the header chunk from the stream's current position; false,
    // without a message, when the stream does not begin with them.
    static bool ReadHeader(Filesys::StreamBase& stream, Header& out);
};

} // namespace ZIRK::Graphics
