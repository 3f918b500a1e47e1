#pragma once

#include <cstdint>

namespace ZIRK::Graphics {

class DecodedImage;

// How the texels of an RGBA image are premultiplied on load: not at all (the
// graphics manager works without premultiplied alpha), with the plain table,
// or with the gamma-correct table.
enum class PremultiplyMode : uint8_t
{
    Off,
    Linear,
    GammaCorrect,
};

// Multiplies colour by alpha through a 256 x 256 table indexed [alpha][value].
class AlphaPremultiplier
{
public:
    static PremultiplyMode ModeFor(bool premultipliedAlpha, bool gammaCorrect);

    // round(value x alpha / 255), or its gamma-correct form.
    static uint8_t Multiply(uint8_t value, uint8_t alpha, bool gammaCorrect);

    // Every texel of the image area of an RGBA image; other images and mode
    // Off are left as they are.
    static void Apply(DecodedImage& image, PremultiplyMode mode);
};

} // namespace ZIRK::Graphics
